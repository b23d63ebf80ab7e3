-- Scene objects made by a finaliser while the state closes: a black fader
-- over everything and a text. The second state paints the screen green and
-- takes a picture of it; the fader must be gone by then.
dofile("data/xdo.lua")
dofile("data/reloads.lua")
local loads = count_load()

closer = newproxy(true)
getmetatable(closer).__gc = function()
  local fader = Fader_Make()
  fader:SetOpacity(1)
  fader:SetLayer(10)
  Text_Make("made at close")
  print("made at close", loads)
end

function render()
  if loads == 2 then
    gl.ClearColor(0, 1, 0, 1)
    gl.Clear("COLOR_BUFFER_BIT")
  end
end

local frame = 0
function UI_Loop(ms)
  frame = frame + 1
  if loads == 1 and frame == 3 then xdo("key F12") end
  if loads == 2 and frame == 3 then print("shot", ScreenshotTo("after.png")) end
  if loads == 2 and frame == 4 then TriggerExit() end
  if waited_ms(ms) > 30000 then print("no reload") TriggerExit() end
end
