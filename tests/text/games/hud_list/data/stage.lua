-- A HUD cached in a display list: a text drawn for the first time while the
-- script compiles the list, and a red quad after it. Later frames call the
-- list and draw the text again, lower down. Arguments: the frame kind
-- ("plain" or "fancy") and the list's mode.
local platform, program, kind, mode = ...
local make = kind == "fancy" and FancyTextFrame_Make or TextFrame_Make
local hud = make("HUD 42 Wavy")
local list = gl.GenLists(1)
local renders = 0

local function place(y)
  hud:UpdateSize(1024, 768)
  hud:SetPosition(100, y, 0, 0, 1023, 767)
end

function render()
  renders = renders + 1
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  if renders == 1 then
    gl.NewList(list, mode)
    place(100)
    hud:Render()
    gl.Color(1, 0, 0, 1)
    gl.Begin("QUADS")
    gl.Vertex(600, 100)
    gl.Vertex(700, 100)
    gl.Vertex(700, 200)
    gl.Vertex(600, 200)
    gl.End()
    gl.EndList()
    print("compiled", gl.GetError())
  else
    gl.CallList(list)
    place(400)
    hud:Render()
    if renders == 3 then print("later", gl.GetError()) end
  end
end

-- Each UI_Loop follows the render of its frame: a shot shows that render.
function UI_Loop()
  if renders == 1 then print("shot", ScreenshotTo("compile.png")) end
  if renders == 3 then
    print("shot", ScreenshotTo("later.png"))
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
