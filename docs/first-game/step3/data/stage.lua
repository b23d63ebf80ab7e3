-- Step 3: text placed and coloured.
local platform, program, command, shot = ...
local W, H = GetScreenX(), GetScreenY()

-- A title, a score at the top right and a line of help below the title.
local title = TextFrame_Make("ROCK FALL")
title:SetTextSize(0.06)               -- a fraction of the window height: 6 %
Text_SetColor(title, 1, 0.8, 0.2, 1)  -- red, green, blue, alpha, each 0 to 1
local score_line = TextFrame_Make("")
Text_SetColor(score_line, 0.6, 0.9, 1, 1)
-- Marked-up text takes its colours from its tags ("\1" opens and closes a
-- group): it starts black.
local help = FancyTextFrame_Make("\1Cffffff\1Arrows move, \1Cffcc44\1Space\1Cffffff\1 fires, " ..
                                 "\1Cff6666\1Escape\1Cffffff\1 quits")
local score = 0

-- Draws a laid-out frame with its top-left corner at (x, y), in whole pixels.
local function draw_text(frame, x, y)
  frame:SetPosition(math.floor(x), math.floor(y), 0, 0, W - 1, H - 1)
  frame:Render()
end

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
  -- UpdateSize lays the text out; GetWidth and GetHeight are right after it.
  title:UpdateSize(W, H)
  draw_text(title, (W - title:GetWidth()) / 2, 20)             -- centred
  score_line:SetText("score " .. score)
  score_line:UpdateSize(W, H)
  draw_text(score_line, W - 20 - score_line:GetWidth(), 20)    -- right-aligned
  help:UpdateSize(W, H)
  draw_text(help, 20, 20 + title:GetHeight())                  -- the line below the title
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
