-- Counts its starts: the token is handed across them.
dofile("data/xdo.lua")
dofile("data/loads.lua")
local loads = count_load()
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
