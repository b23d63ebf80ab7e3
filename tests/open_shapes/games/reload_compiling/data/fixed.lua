-- The fixed script: its first frame draws a label of a size not used before
-- beside one of the default size, and is shot. That render then begins the
-- list the old script left compiling, whose name the token brings, and
-- returns: a new state's slip is told of anew.
local label = TextFrame_Make("Fixed 42 Wavy")
local small = TextFrame_Make("Small 42 Wavy")
local renders = 0
local list
print("fixed")

function de_fuckshit(token) list = tonumber(token) end

local function place(frame, y, size)
  if size then frame:SetTextSize(size) end
  frame:UpdateSize(1024, 768)
  frame:SetPosition(100, y, 0, 0, 1023, 767)
  frame:Render()
end

function render()
  renders = renders + 1
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  place(label, 400, 0.08)
  place(small, 100)
  if renders == 1 then
    print("drawn", gl.GetError())
    gl.NewList(list, "COMPILE")
  end
end

function UI_Loop()
  if renders == 1 then
    print("shot", ScreenshotTo("shot.png"))
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
