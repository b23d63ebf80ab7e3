-- Step 6: the best score in a file that every ending keeps, and the round
-- kept across F12. The whole game.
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

-- The best score lives in the engine's config folder, which every game of
-- this engine shares: the file takes the game's own name.
local SAVE = GetConfigDirectory() .. "rock-fall-best.txt"
local function read_best()
  local f = io.open(SAVE, "r")
  if not f then return 0 end  -- no file yet
  local best = tonumber(f:read("*l")) or 0
  f:close()
  return best
end
-- Written the moment it changes, into a new file that is then renamed over
-- the old one: however the game ends, even killed, the file holds the old
-- best or the new one, never half of one.
local function write_best(value)
  MakeConfigDirectory()
  local f, err = io.open(SAVE .. ".new", "w")
  if not f then print("best score not saved: " .. err) return end
  f:write(value, "\n")
  f:close()
  local ok, err2 = os.rename(SAVE .. ".new", SAVE)
  if not ok then print("best score not saved: " .. err2) end
end
local best = read_best()
local over = false  -- the round is lost: Enter starts the next
local game_over = TextFrame_Make("GAME OVER - Enter plays again")
Text_SetColor(game_over, 1, 0.3, 0.3, 1)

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

-- Shots fly up from the ship's nose; each is a small quad, clockwise.
local shots = {}
local function draw_shots()
  gl.Color(1, 1, 0.5, 1)
  gl.Begin("QUADS")
  for _, s in ipairs(shots) do
    gl.Vertex(s.x, s.y) gl.Vertex(s.x + 4, s.y)
    gl.Vertex(s.x + 4, s.y + 12) gl.Vertex(s.x, s.y + 12)
  end
  gl.End()
end

-- Rocks fall from the top at random places and speeds.
local rocks = {}
local ROCK = 40
local function draw_rocks()
  gl.Color(0.6, 0.45, 0.3, 1)
  gl.Begin("QUADS")
  for _, r in ipairs(rocks) do
    gl.Vertex(r.x, r.y) gl.Vertex(r.x + ROCK, r.y)
    gl.Vertex(r.x + ROCK, r.y + ROCK) gl.Vertex(r.x, r.y + ROCK)
  end
  gl.End()
end

function render()
  -- UpdateSize lays the text out; GetWidth and GetHeight are right after it.
  title:UpdateSize(W, H)
  draw_text(title, (W - title:GetWidth()) / 2, 20)             -- centred
  score_line:SetText("score " .. score .. "   best " .. best)
  score_line:UpdateSize(W, H)
  draw_text(score_line, W - 20 - score_line:GetWidth(), 20)    -- right-aligned
  help:UpdateSize(W, H)
  draw_text(help, 20, 20 + title:GetHeight())                  -- the line below the title
  draw_sprite(ship, ship_x, ship_y, SCALE)
  draw_shots()
  draw_rocks()
  if over then
    game_over:UpdateSize(W, H)
    draw_text(game_over, (W - game_over:GetWidth()) / 2, H / 2)
  end
end

-- Every kind but "release" is a press: a second press soon after the first
-- comes as "press_double", a held key's as "press_repeat". Space has no name,
-- only its character.
function UI_Key(name, char, kind)
  if kind == "release" then return end
  if name == "escape" then TriggerExit() end
  if char == " " and not over then
    shots[#shots + 1] = {x = ship_x + 13 * SCALE / 2 - 2, y = ship_y}
    -- data/shot.wav; a sound that is not there ends the game.
    PlaySound_Core("shot", 0.5)
  end
  if name == "enter" and over then
    over, score, rocks, shots = false, 0, {}, {}
  end
end

-- Held keys are polled once a frame; moving by the milliseconds keeps the
-- speed the same at any frame rate.
local function move(ms)
  if IsKeyDownFrame("arrow_left") then ship_x = math.max(0, ship_x - 0.5 * ms) end
  if IsKeyDownFrame("arrow_right") then ship_x = math.min(W - 13 * SCALE, ship_x + 0.5 * ms) end
  for i = #shots, 1, -1 do
    shots[i].y = shots[i].y - 0.8 * ms
    if shots[i].y < -12 then table.remove(shots, i) end
  end
end

local function meets(s, r)
  return s.x + 4 > r.x and s.x < r.x + ROCK and s.y < r.y + ROCK and s.y + 12 > r.y
end

-- A new rock now and then; a shot that meets a rock takes both and scores,
-- a rock that reaches the bottom ends the round.
local until_rock = 0
local function fall(ms)
  until_rock = until_rock - ms
  if until_rock <= 0 then
    rocks[#rocks + 1] = {x = math.random(0, W - ROCK), y = -ROCK, speed = 0.1 + 0.1 * math.random()}
    until_rock = 700
  end
  for i = #rocks, 1, -1 do
    local r = rocks[i]
    r.y = r.y + r.speed * ms
    for j = #shots, 1, -1 do
      if r and meets(shots[j], r) then
        table.remove(shots, j)
        table.remove(rocks, i)
        r = nil
        score = score + 1
        if score > best then
          best = score
          write_best(best)
        end
      end
    end
    if r and r.y > H then over = true end
  end
end


-- F12 runs this file again in a new Lua, every variable from the start.
-- What the round needs crosses in the state token, a string the engine
-- keeps for the new start (rocks and shots are let go).
function fuckshit()
  return string.format("%d %d %d", score, math.floor(ship_x), over and 1 or 0)
end
function de_fuckshit(token)
  local s, x, o = token:match("^(%d+) (%d+) (%d)$")
  if s then score, ship_x, over = tonumber(s), tonumber(x), o == "1" end
end

local elapsed = 0
function UI_Loop(ms)
  elapsed = elapsed + ms
  if not over then
    move(ms)
    fall(ms)
  end
  if command == "screenshot" and elapsed >= 1500 then
    ScreenshotTo(shot)
    TriggerExit()
  end
end
