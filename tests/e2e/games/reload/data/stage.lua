-- Counts its starts in a file: nothing else survives a reload but the token.
dofile("data/xdo.lua")
local file = io.open("loads.txt")
local loads = file and tonumber(file:read("*a")) or 0
if file then file:close() end
loads = loads + 1
file = io.open("loads.txt", "w")
file:write(loads)
file:close()
print("load", loads)

function de_fuckshit(token) print("handed back", token) end
function fuckshit()
  print("taken", loads)
  if loads == 1 then return 42 end  -- a number's text becomes the token
  if loads == 2 then return {} end  -- anything else keeps the token held
  return "last"
end

local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame == 3 and loads < 3 then xdo("key F12") end
  if frame == 3 and loads == 3 then TriggerExit() end
  if frame > 300 then print("no reload") TriggerExit() end
end
