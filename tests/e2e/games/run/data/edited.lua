-- What the first stage writes over itself before it presses F12.
print("edited stage")
print("added", dofile("data/added.lua"))
print("removed", io.open("data/removed.lua") == nil)
function UI_Loop() os.exit(7) end
