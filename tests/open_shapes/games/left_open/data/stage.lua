-- Shapes a script leaves open: an error raised between gl.Begin and gl.End
-- and caught by pcall. What the engine draws or uploads afterwards shows.
-- The argument names the case; each prints "shot", the name and true for
-- each picture it takes (first.png of frame 1 where there is one, shot.png
-- later) and, where the script's own calls were all valid, "drawn" and
-- GL's error in the frame shot:
--   splash_after_status, splash_before_status: frame 1's splash leaves its
--     shape open, after or before the status line drawn every frame; at
--     frame 3 a menu of a text size not used before.
--   splash_perfbar: the same with the performance bar on and no status line;
--     in the frame shot a black strip (990..1023, 640..680) lies under the
--     bar's white mark.
--   label_inside: a label of a new text size made and drawn inside the open
--     shape, the script's gl.End after it.
--   score: a shape left open every frame; a Text_Make score made at frame 3.
--   ship: a picture loaded the frame after one that left its shape open,
--     then drawn on a quad (600..699, 100..199).
--   ship_inside: the picture loaded inside the shape frame 1 leaves open,
--     drawn from frame 2 on.
--   ship_set_inside: the same, given to GL (SetTexture) inside that shape
--     too, while its upload waits for the shape's end.
local platform, program, case = ...
local renders = 0
local shots = {}

local function short(n) return string.char(n % 256, math.floor(n / 256)) end
-- A w x h TGA of one colour (blue first), whatever its name says.
local function tga(path, w, h, bgra)
  local f = assert(io.open(path, "wb"))
  f:write(string.char(0, 0, 2), string.rep("\0", 9), short(w), short(h), string.char(32, 0))
  for _ = 1, w * h do f:write(string.char(unpack(bgra))) end
  f:close()
end

local function clear(shade)
  gl.ClearColor(shade, shade, shade, 1)
  gl.Clear("COLOR_BUFFER_BIT")
end

local function place(frame, x, y, size)
  if size then frame:SetTextSize(size) end
  frame:UpdateSize(1024, 768)
  frame:SetPosition(x, y, 0, 0, 1023, 767)
  frame:Render()
end

-- A quad whose third vertex raises (a nil coordinate): GL stays in the
-- shape. `inside` runs in it first.
local function leave_open(inside)
  gl.Color(0, 0, 1, 1)
  gl.Begin("QUADS")
  if inside then inside() end
  gl.Vertex(10, 700)
  gl.Vertex(20, 700)
  pcall(gl.Vertex, nil, 40)
end

local steps = {}

local status = TextFrame_Make("Status 42 Wavy")
local menu
-- The status line at (100, 100), the menu at (100, 400).
local function splash(after_status)
  clear(1)
  if renders == 1 and not after_status then leave_open() end
  place(status, 100, 100)
  if renders == 1 and after_status then leave_open() end
  if renders == 3 then menu = TextFrame_Make("Menu 42 Wavy") end
  if menu then place(menu, 100, 400, 0.08) end
  if renders == 1 then shots[#shots + 1] = "first.png" end
  if renders == 4 then
    print("drawn", gl.GetError())
    shots[#shots + 1] = "shot.png"
  end
end

function steps.splash_after_status() splash(true) end
function steps.splash_before_status() splash(false) end

function steps.splash_perfbar()
  clear(1)
  if renders == 1 then leave_open() end
  -- Only in the frame shot: no shape of the script's own ends before.
  if renders == 4 then
    gl.Color(0, 0, 0, 1)
    gl.Begin("QUADS")
    gl.Vertex(990, 640)
    gl.Vertex(1024, 640)
    gl.Vertex(1024, 680)
    gl.Vertex(990, 680)
    gl.End()
  end
  if renders == 3 then menu = TextFrame_Make("Menu 42 Wavy") end
  if menu then place(menu, 100, 400, 0.08) end
  if renders == 4 then
    print("drawn", gl.GetError())
    shots[#shots + 1] = "shot.png"
  end
end

-- At (100, 400).
function steps.label_inside()
  if renders > 1 then return end
  clear(1)
  gl.Begin("POINTS")
  place(TextFrame_Make("Label 42 Wavy"), 100, 400, 0.08)
  gl.End()
  shots[#shots + 1] = "shot.png"
end

local score
function steps.score()
  clear(0)
  leave_open()
  if renders == 3 then
    score = Text_Make("Score 4200")
    score:Move(100, 200)
  end
  if renders == 5 then shots[#shots + 1] = "shot.png" end
end

local ship
local function load_ship()
  tga("data/ship.png", 4, 4, {0, 255, 0, 255})
  ship = Texture("ship")
end

-- `inside`: what loads the picture inside frame 1's shape (nil: frame 2
-- loads it).
local function ship_step(inside)
  clear(1)
  if renders == 1 then leave_open(inside) end
  if renders == 2 and not inside then load_ship() end
  if ship and renders > 1 then
    gl.Color(1, 1, 1, 1)
    ship:SetTexture()
    gl.Begin("QUADS")
    gl.TexCoord(0, 0) gl.Vertex(600, 100)
    gl.TexCoord(1, 0) gl.Vertex(700, 100)
    gl.TexCoord(1, 1) gl.Vertex(700, 200)
    gl.TexCoord(0, 1) gl.Vertex(600, 200)
    gl.End()
    SetNoTexture()
  end
  if renders == 3 then
    print("drawn", gl.GetError())
    shots[#shots + 1] = "shot.png"
  end
end
function steps.ship() ship_step(nil) end
function steps.ship_inside() ship_step(load_ship) end
function steps.ship_set_inside()
  ship_step(function()
    load_ship()
    ship:SetTexture()
  end)
end

local step = assert(steps[case], "no case " .. tostring(case))
if case == "splash_perfbar" then Perfbar_Set(true) end

function render()
  renders = renders + 1
  step()
end

-- Each UI_Loop follows the render of its frame: a shot shows that render.
function UI_Loop()
  for _, name in ipairs(shots) do print("shot", name, ScreenshotTo(name)) end
  if shots[#shots] == "shot.png" then TriggerExit() end
  shots = {}
  if renders > 100 then TriggerExit() end
end
