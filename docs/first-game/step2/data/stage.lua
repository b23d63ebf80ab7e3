-- Step 2: a picture from a PNG drawn as a sprite.
local platform, program, command, shot = ...
local W, H = GetScreenX(), GetScreenY()

local hello = TextFrame_Make("Hello. Escape quits.")
Text_SetColor(hello, 1, 1, 1, 1)

-- data/ship.png, 13 x 14 pixels with a transparent background. Load it once
-- and keep it: every Texture call loads the file anew.
local ship = Texture("ship")
local SCALE = 4
local ship_x, ship_y = (W - 13 * SCALE) / 2, H - 14 * SCALE - 20

-- Draws a picture with its top-left corner at (x, y), scale times its size.
local function draw_sprite(tex, x, y, scale)
  local w, h = tex:GetWidth(), tex:GetHeight()
  local iw, ih = tex:GetInternalWidth(), tex:GetInternalHeight()  -- padded: 16 x 16
  -- SetTexture shifts the coordinates by half a texel: add it back, and the
  -- corners fall on the picture's corners, each pixel drawn whole.
  local u0, v0 = 0.5 / iw, 0.5 / ih
  local u1, v1 = (w + 0.5) / iw, (h + 0.5) / ih
  tex:SetTexture()
  gl.Color(1, 1, 1, 1)  -- the colour multiplies the picture's: white keeps it
  gl.Begin("QUADS")     -- clockwise on the screen, or the engine's culling drops it
  gl.TexCoord(u0, v0) gl.Vertex(x, y)
  gl.TexCoord(u1, v0) gl.Vertex(x + w * scale, y)
  gl.TexCoord(u1, v1) gl.Vertex(x + w * scale, y + h * scale)
  gl.TexCoord(u0, v1) gl.Vertex(x, y + h * scale)
  gl.End()
  SetNoTexture()  -- texturing off and the texture matrix back, before any text
end

function render()
  hello:UpdateSize(W, H)
  hello:SetPosition(40, 40, 0, 0, W - 1, H - 1)
  hello:Render()
  draw_sprite(ship, ship_x, ship_y, SCALE)
end

function UI_Key(name, char, kind)
  if name == "escape" and kind == "press" then TriggerExit() end
end

local elapsed = 0
function UI_Loop(ms)
  elapsed = elapsed + ms
  if command == "screenshot" and elapsed >= 500 then
    ScreenshotTo(shot)
    TriggerExit()
  end
end
