-- Live editing: a script with a slip that raises between gl.Begin and
-- gl.End, caught by pcall, so that GL stays in the shape. Its writer puts
-- the fixed script (fixed.lua) in its place and presses F12. The argument
-- names the callback that leaves the shape open:
--   render: every frame, after drawing a label;
--   UI_Loop: the frame the keys are pressed;
--   UI_Key: the key pressed with F12.
-- The first shape left open prints "left open" and the callback's name.
local platform, program, where = ...

local function press(keys)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync key " .. keys)
end

local label = TextFrame_Make("Draft 42 Wavy")
local frames, waited = 0, 0  -- waited: ms on the engine's clock, for frames keep no rate

local told = false
local function leave_open()
  gl.Begin("QUADS")
  gl.Vertex(10, 700)
  pcall(gl.Vertex, 20, nil)
  if not told then print("left open", where) end
  told = true
end

function render()
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  label:UpdateSize(1024, 768)
  label:SetPosition(100, 100, 0, 0, 1023, 767)
  label:Render()
  if where == "render" then leave_open() end
end

function UI_Key(name, typed, kind)
  if where == "UI_Key" and name == "a" and kind == "press" then leave_open() end
end

function UI_Loop(ms)
  frames = frames + 1
  if frames == 3 then
    local from = assert(io.open("data/fixed.lua"))
    local fixed = from:read("*a")
    from:close()
    local to = assert(io.open("data/stage.lua", "w"))
    to:write(fixed)
    to:close()
    if where == "UI_Loop" then leave_open() end
    press("a F12")
  end
  waited = waited + (ms or 0)
  if waited > 30000 then
    print("no reload")
    TriggerExit()
  end
end
