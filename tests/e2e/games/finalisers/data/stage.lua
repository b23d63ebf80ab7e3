-- Arms the finaliser where the host next hands a value to the scripts or
-- takes one from them; the n-th finaliser from there raises.
dofile("data/xdo.lua")
dofile("data/reloads.lua")
local loads = count_load()

local frame = 0
function fuckshit()
  print("token taken")
  -- A number's text is made by the host, after the call.
  if where == "number_token" then arm_finaliser() end
  return 42
end
function de_fuckshit(token) end
function UI_Loop()
  frame = frame + 1
  if frame == 2 then
    if where == "number_token" then TriggerExit() end
    if where == "key_strings" then xdo("key a") end
    if where == "token_handed_back" then xdo("key F12") end
  end
  if frame > 300 then print("no failure") TriggerExit() end
end
function gcstep()
  -- The strings of the key pressed in this frame's UI_Loop come next.
  if where == "key_strings" and frame == 2 then arm_finaliser() end
end
function render() end
function UI_Key() end

-- Last in the chunk: the token is handed back to the second state next.
if where == "token_handed_back" and loads == 2 then arm_finaliser() end
