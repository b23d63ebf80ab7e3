-- 2,000 glyphs a frame: 20 lines of 100 characters.
dofile("data/measure.lua")
local lines = {}
for i = 1, 20 do
  local text = string.rep(string.format("line %02d: the quick brown fox jumps. ", i), 3):sub(1, 100)
  local frame = TextFrame_Make(text)
  Text_SetColor(frame, 1, 1, 1, 1)
  lines[i] = frame
end
function UI_Loop() measure_frame() end
function render()
  for i, frame in ipairs(lines) do
    frame:UpdateSize(1024, 768)
    frame:SetPosition(10, i * 30, 0, 0, 1023, 767)
    frame:Render()
  end
end
