-- A shape left open inside the script's own list: frame 1 compiles a red
-- quad (600..699, 100..199), then a gl.Begin whose next vertex raises,
-- caught by pcall. Arguments: the list's mode, and "ended" (the script's
-- gl.EndList follows in that frame) or "left" (the list compiles on till
-- the next frame's gl.EndList). Later frames call the list, then draw a
-- label of a size not used before at (100, 400); frame 3 is shot. A list
-- left compiling is followed by a green quad of the script's own
-- (600..699, 250..349): it draws whole only if the list's shape was ended.
-- Its corners come in an order whose first three, joined to that shape's
-- open vertex (10, 700), would cover half of it.
local platform, program, mode, ending = ...
local list = gl.GenLists(1)
local label
local renders = 0

function render()
  renders = renders + 1
  if renders == 2 and ending == "left" then gl.EndList() end
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  if renders == 1 then
    gl.NewList(list, mode)
    gl.Color(1, 0, 0, 1)
    gl.Begin("QUADS")
    gl.Vertex(600, 100)
    gl.Vertex(700, 100)
    gl.Vertex(700, 200)
    gl.Vertex(600, 200)
    gl.End()
    gl.Begin("QUADS")
    gl.Vertex(10, 700)
    pcall(gl.Vertex, nil, 40)
    if ending == "ended" then gl.EndList() end
    return
  end
  gl.CallList(list)
  if ending == "left" then
    gl.Color(0, 1, 0, 1)
    gl.Begin("QUADS")
    gl.Vertex(700, 350)
    gl.Vertex(600, 350)
    gl.Vertex(600, 250)
    gl.Vertex(700, 250)
    gl.End()
  end
  label = label or TextFrame_Make("Listed 42 Wavy")
  label:SetTextSize(0.08)
  label:UpdateSize(1024, 768)
  label:SetPosition(100, 400, 0, 0, 1023, 767)
  label:Render()
end

function UI_Loop()
  if renders == 3 then
    print("shot", ScreenshotTo("shot.png"))
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
