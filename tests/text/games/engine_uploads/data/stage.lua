-- The engine's own uploads (a new text size's atlas, a picture) under GL
-- state the script left set. Every case draws the same scene: a text at a
-- size not used before at (100, 300) and a quad of a red picture above it;
-- scene.png is its shot. The argument names the case:
--   defaults: nothing left set.
--   skip, row_length: unpack pixel-store settings left set.
--   transfer: pixel-transfer scales and biases left set.
--   primitive: the text laid out and the picture made inside gl.Begin/gl.End.
--   bound: the script's picture bound and texturing on while the text is laid
--     out, then its quad drawn.
local platform, program, case = ...
local function short(n) return string.char(n % 256, math.floor(n / 256)) end
local function tga(path, w, h, bgra)
  local f = assert(io.open(path, "wb"))
  f:write(string.char(0, 0, 2), string.rep("\0", 9), short(w), short(h), string.char(32, 0))
  for _ = 1, w * h do f:write(string.char(unpack(bgra))) end
  f:close()
end
tga("data/red.png", 2, 2, {0, 0, 255, 255})

local text = TextFrame_Make("Upload 42 Wavy")
local red = case ~= "primitive" and Texture("red") or nil
local renders = 0

local function lay_out()
  text:SetTextSize(0.08)
  text:UpdateSize(1024, 768)
  text:SetPosition(100, 300, 0, 0, 1023, 767)
end

local function bind()
  gl.Color(1, 1, 1, 1)
  red:SetTexture()
end

-- Draws with whatever texture is bound.
local function draw_quad()
  gl.Begin("QUADS")
  gl.TexCoord(0, 0) gl.Vertex(600, 100)
  gl.TexCoord(1, 0) gl.Vertex(700, 100)
  gl.TexCoord(1, 1) gl.Vertex(700, 200)
  gl.TexCoord(0, 1) gl.Vertex(600, 200)
  gl.End()
  SetNoTexture()
end

local function quad()
  bind()
  draw_quad()
end

local left_set = {
  skip = function(on)
    gl.PixelStore("UNPACK_SKIP_PIXELS", on and 8 or 0)
    gl.PixelStore("UNPACK_SKIP_ROWS", on and 3 or 0)
  end,
  row_length = function(on) gl.PixelStore("UNPACK_ROW_LENGTH", on and 100000 or 0) end,
  transfer = function(on)
    for _, c in ipairs({"RED", "GREEN", "BLUE", "ALPHA"}) do
      gl.PixelTransfer(c .. "_SCALE", on and 0 or 1)
    end
    gl.PixelTransfer("ALPHA_BIAS", on and 0.5 or 0)
  end,
}

function render()
  renders = renders + 1
  if renders > 1 then return end
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
  if case == "primitive" then
    gl.Begin("POINTS")
    lay_out()
    red = Texture("red")
    gl.End()
    quad()
  elseif case == "bound" then
    bind()
    lay_out()
    draw_quad()
  else
    if left_set[case] then left_set[case](true) end
    lay_out()
    if left_set[case] then left_set[case](false) end
    quad()
  end
  text:Render()
  print("drawn", gl.GetError())
end

function UI_Loop()
  if renders == 1 then
    print("shot", ScreenshotTo("scene.png"))
    TriggerExit()
  end
  if renders > 100 then TriggerExit() end
end
