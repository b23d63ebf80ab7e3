local args = {...}
print("args", #args, args[#args])
TriggerExit()
