-- Lists a script leaves compiling: a gl.NewList whose gl.EndList never
-- comes (an error caught by pcall, or a gl.EndList in a later callback).
-- Frame 1 clears the window red; from frame 2 on each render clears it white,
-- draws a green quad (600..699, 100..199) and calls the list; frame 3 is
-- shot. What the list records is a blue quad (800..899, 100..199) and, in
-- some cases, a label of size 0.08 at (100, 400). The argument names the case:
--   render, render_and_execute: frame 1's render begins the list (COMPILE,
--     COMPILE_AND_EXECUTE), draws the quad and raises; later renders draw
--     the label themselves.
--   every_frame: every render begins the list after its drawing and raises.
--   text: the label is drawn into the list, and only there.
--   UI_Loop: frame 1's UI_Loop begins the list; frame 2's render ends it and
--     prints "ended" and GL's error.
--   render_to_UI_Loop: frame 1's render begins it, its UI_Loop ends it and
--     prints the same.
--   ended: frame 1's render begins and ends the list, label and quad inside.
--   stage: the stage script's run begins the list, draws the quad and
--     raises; every render draws as later renders of render do.
-- It prints "list" and the name of the list left compiling.
local platform, program, case = ...
local list = gl.GenLists(1)
print("list", list)
local label = TextFrame_Make("Listed 42 Wavy")
local renders = 0

local function quad(r, g, b, x, y)
  gl.Color(r, g, b, 1)
  gl.Begin("QUADS")
  gl.Vertex(x, y)
  gl.Vertex(x + 100, y)
  gl.Vertex(x + 100, y + 100)
  gl.Vertex(x, y + 100)
  gl.End()
end

local function show_label()
  label:SetTextSize(0.08)
  label:UpdateSize(1024, 768)
  label:SetPosition(100, 400, 0, 0, 1023, 767)
  label:Render()
end

local function clear(g, b)
  gl.ClearColor(1, g, b, 1)
  gl.Clear("COLOR_BUFFER_BIT")
end

-- A gl call whose argument raises, caught: the list compiles on.
local function slip() pcall(gl.Vertex, nil, 40) end

local function begin(mode)
  gl.NewList(list, mode or "COMPILE")
  quad(0, 0, 1, 800, 100)
end

local function finish(where)
  gl.EndList()
  print("ended", where, gl.GetError())
end

local frames = {}

function frames.render(mode)
  if renders == 1 then
    clear(0, 0)
    begin(mode)
    slip()
    return
  end
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
  show_label()
end

frames.render_and_execute = function() frames.render("COMPILE_AND_EXECUTE") end

function frames.every_frame()
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  if renders > 1 then gl.CallList(list) end
  show_label()
  begin()
  slip()
end

function frames.text()
  if renders == 1 then
    clear(0, 0)
    gl.NewList(list, "COMPILE")
    quad(0, 0, 1, 800, 100)
    show_label()
    slip()
    return
  end
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
end

function frames.UI_Loop()
  if renders == 1 then clear(0, 0) return end
  if renders == 2 then finish("render") end
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
  show_label()
end

function frames.render_to_UI_Loop()
  if renders == 1 then
    clear(0, 0)
    begin()
    return
  end
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
  show_label()
end

function frames.ended()
  if renders == 1 then
    clear(0, 0)
    begin()
    show_label()
    gl.EndList()
    return
  end
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
end

function frames.stage()
  clear(1, 1)
  quad(0, 1, 0, 600, 100)
  gl.CallList(list)
  show_label()
end
if case == "stage" then
  begin()
  slip()
end

local frame = assert(frames[case], "no case " .. tostring(case))

function render()
  renders = renders + 1
  frame()
end

-- Each UI_Loop follows the render of its frame: the shot shows that render.
function UI_Loop()
  if renders == 1 and case == "UI_Loop" then
    begin()
    slip()
  end
  if renders == 1 and case == "render_to_UI_Loop" then finish("UI_Loop") end
  if renders == 3 then
    print("shot", ScreenshotTo("shot.png"))
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
