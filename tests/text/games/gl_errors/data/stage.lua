-- GL's errors as the script reads them when the engine looks at GL inside a
-- shape the script has open: only the script's own calls' errors show. A
-- list call inside the shape leaves the engine unsure whether it is still
-- open, so it asks GL, which records an error for the question. Prints each
-- error gl.GetError gives, up to NO_ERROR. The argument names the case:
--   upload: a picture loaded inside the shape, after the list call.
--   kept: the same after an error of the script's own before gl.Begin.
--   render: a text drawn inside the shape, after the list call, then the
--     script's own gl.End.
--   returned: render returns with the shape open after the list call.
-- The errors kept at a shape's start are GL's flags, each given once, the
-- first made first; render runs the case's steps and reads them:
--   same_twice: the same error before each of two shapes.
--   each_once: one error before each of two shapes.
--   again, again_call: an error, a shape (or a call of a list that draws
--     one), the same error again.
--   other_after: an error, a shape, another error.
local platform, program, case = ...
local function short(n) return string.char(n % 256, math.floor(n / 256)) end
local f = assert(io.open("data/red.png", "wb"))
f:write(string.char(0, 0, 2), string.rep("\0", 9), short(2), short(2), string.char(32, 0))
f:write(string.rep(string.char(0, 0, 255, 255), 4))
f:close()

local list = gl.GenLists(1)
gl.NewList(list, "COMPILE")
gl.Vertex(1, 1)
gl.EndList()

local shape = gl.GenLists(1)
gl.NewList(shape, "COMPILE")
gl.Begin("POINTS")
gl.Vertex(1, 1)
gl.End()
gl.EndList()

local function draw_shape()
  gl.Begin("POINTS")
  gl.Vertex(1, 1)
  gl.End()
end
local function call_shape() gl.CallList(shape) end
local function underflow() gl.PopMatrix() end
local function bad_enum() gl.Enable("TEXTURE_ENV") end
local steps = {
  same_twice = {underflow, draw_shape, underflow, draw_shape},
  each_once = {underflow, draw_shape, bad_enum, draw_shape},
  again = {bad_enum, draw_shape, bad_enum},
  again_call = {bad_enum, call_shape, bad_enum},
  other_after = {bad_enum, draw_shape, underflow},
}

local function errors(when)
  local seen = {}
  repeat
    local e = gl.GetError()
    seen[#seen + 1] = e
  until e == "NO_ERROR" or #seen > 4
  print(when, table.concat(seen, " "))
end

local label = TextFrame_Make("Asked 42")
local red
local renders = 0

function render()
  renders = renders + 1
  if renders > 1 then return end
  if steps[case] then
    for _, step in ipairs(steps[case]) do step() end
    errors("render")
    return
  end
  if case == "kept" then gl.PopMatrix() end
  gl.Begin("POINTS")
  gl.CallList(list)
  if case == "upload" or case == "kept" then
    red = Texture("red")
  elseif case == "render" then
    label:SetTextSize(0.07)
    label:UpdateSize(1024, 768)
    label:SetPosition(100, 300, 0, 0, 1023, 767)
    label:Render()
  end
  if case == "returned" then return end
  gl.End()
  errors("render")
end

function UI_Loop()
  if renders == 1 then
    errors("loop")
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
