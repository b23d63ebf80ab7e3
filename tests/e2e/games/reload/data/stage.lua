-- Counts its starts: the token is handed across them.
dofile("data/xdo.lua")
dofile("data/reloads.lua")
local loads = count_load()
print("load", loads)

function de_fuckshit(token) print("handed back", token) end
function fuckshit()
  print("taken", loads)
  if loads == 1 then return 42 end  -- a number's text becomes the token
  if loads == 2 then return {} end  -- anything else keeps the token held
  return "last"
end

UI_Loop = reloading_loop(loads)
