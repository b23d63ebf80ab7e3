print("stage ran")
TriggerExit()
