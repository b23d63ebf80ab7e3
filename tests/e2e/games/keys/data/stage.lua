-- Every UI_Key call and the polled state of the A key.
dofile("data/xdo.lua")
function UI_Key(name, typed, kind)
  print("key", name, typed, kind)
  if name == "enter" and kind == "release" then TriggerExit() end
end
local frame = 0
function UI_Loop(ms)
  frame = frame + 1
  if IsKeyDownFrame("a") then print("down a") end
  if WasKeyPressed_Frame("a") then print("pressed a") end
  if IsKeyDownFrame("A") then print("down A") end
  if WasKeyPressed_Frame("mouse_wheel_down") then print("pressed mouse_wheel_down") end
  if frame == 3 then
    xdo("key a shift+b F1 F2 Left Delete grave 5 Escape click 1 click 5")
    xdo("key Return")
  end
  if waited_ms(ms) > 30000 then print("keys lost") TriggerExit() end
end
