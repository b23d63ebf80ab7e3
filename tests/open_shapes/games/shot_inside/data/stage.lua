-- ScreenshotTo called inside a shape the script left open. Every frame
-- draws a red quad (600..699, 100..199) and a label at (100, 400); frame 2
-- leaves a shape open (a vertex that raises, caught by pcall) and takes the
-- shot inside it, in the callback the first argument names: render or
-- UI_Loop. With "moved" the window lies partly off the screen, where the
-- window system keeps none of the frame and the engine reads its own copy.
local platform, program, where, moved = ...
if moved == "moved" then
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowmove --sync 1200 100")
end
local label = TextFrame_Make("Shown 42 Wavy")
local renders = 0

local function leave_open()
  gl.Begin("QUADS")
  gl.Vertex(10, 700)
  pcall(gl.Vertex, nil, 40)
end

local function shoot()
  leave_open()
  print("shot", ScreenshotTo("shot.png"))
end

function render()
  renders = renders + 1
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  gl.Color(1, 0, 0, 1)
  gl.Begin("QUADS")
  gl.Vertex(600, 100)
  gl.Vertex(700, 100)
  gl.Vertex(700, 200)
  gl.Vertex(600, 200)
  gl.End()
  label:UpdateSize(1024, 768)
  label:SetPosition(100, 400, 0, 0, 1023, 767)
  label:Render()
  if renders == 2 and where == "render" then shoot() end
end

function UI_Loop()
  if renders == 2 then
    if where == "UI_Loop" then shoot() end
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
