-- Live editing: a script with a slip that raises between gl.NewList and
-- gl.EndList, caught by pcall, so that GL goes on compiling the list. Its
-- writer puts the fixed script (fixed.lua) in its place and presses F12.
-- The argument names where the list is left compiling:
--   render: every frame, after drawing a label;
--   UI_Loop: the frame the keys are pressed;
--   UI_Key: the key pressed with F12;
--   fuckshit: the call that takes the token at the reload;
--   close: a finaliser that runs as Lua closes at the reload.
-- The first list left compiling prints "left compiling", where, and the
-- list's name; the token is the list's name.
local platform, program, where = ...

local function press(keys)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync key " .. keys)
end

local label = TextFrame_Make("Draft 42 Wavy")
local list = gl.GenLists(1)
local frames = 0

local told = false
local function leave_compiling()
  gl.NewList(list, "COMPILE")
  gl.Color(0, 0, 1, 1)
  gl.Rect(10, 700, 50, 740)
  pcall(gl.Vertex, 20, nil)
  if not told then print("left compiling", where, list) end
  told = true
end

if where == "close" then
  at_close = newproxy(true)
  getmetatable(at_close).__gc = leave_compiling
end

function render()
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  label:UpdateSize(1024, 768)
  label:SetPosition(100, 100, 0, 0, 1023, 767)
  label:Render()
  if where == "render" then leave_compiling() end
end

function UI_Key(name, typed, kind)
  if where == "UI_Key" and name == "a" and kind == "press" then leave_compiling() end
end

function fuckshit()
  if where == "fuckshit" then leave_compiling() end
  return list
end

function UI_Loop()
  frames = frames + 1
  if frames == 3 then
    local from = assert(io.open("data/fixed.lua"))
    local fixed = from:read("*a")
    from:close()
    local to = assert(io.open("data/stage.lua", "w"))
    to:write(fixed)
    to:close()
    if where == "UI_Loop" then leave_compiling() end
    press("a F12")
  end
  if frames > 300 then
    print("no reload")
    TriggerExit()
  end
end
