-- 2,000 glyphs a frame as the side-by-side text workload: 40 lines of 50
-- characters at 16 px, every line drawn each frame.
dofile("data/measure.lua")
local lines = {}
local line_height = math.floor(768 / 40)
for i = 1, 40 do
  local chars = {}
  for j = 1, 50 do chars[j] = string.char(33 + (i * 7 + j) % 94) end
  local frame = TextFrame_Make(table.concat(chars))
  frame:SetTextSize(16 / 768)
  Text_SetColor(frame, 1, 1, 1, 1)
  lines[i] = frame
end
function UI_Loop() measure_frame() end
function render()
  for i, frame in ipairs(lines) do
    frame:UpdateSize(1024, 768)
    frame:SetPosition(8, (i - 1) * line_height, 0, 0, 1023, 767)
    frame:Render()
  end
end
