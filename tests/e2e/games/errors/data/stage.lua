-- Fails in the place its first argument names, with the kind of error value
-- the second names.
dofile("data/xdo.lua")
local platform, path, where, how = ...

local function fail()
  if how == "table" then error({}) end
  if how == "nil" then error(nil) end
  error("boom in " .. where)
end

if where == "stage" then fail() end

local frame = 0
function fuckshit()
  print("token taken")
  if where == "fuckshit" then fail() end
  return "t"
end
function de_fuckshit() if where == "de_fuckshit" then fail() end end
function UI_Loop()
  frame = frame + 1
  if frame == 2 then
    if where == "UI_Loop" then fail() end
    if where == "UI_Key" then xdo("key a") end
    if where == "de_fuckshit" then xdo("key F12") end
    if where == "fuckshit" then TriggerExit() end
  end
  if frame > 300 then print("no failure") TriggerExit() end
end
function gcstep() if where == "gcstep" and frame == 2 then fail() end end
function render() if where == "render" and frame == 2 then fail() end end
function UI_Key() if where == "UI_Key" then fail() end end
