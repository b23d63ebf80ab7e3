-- The demo game: text, marked-up text, keys, live reload and a way out.
-- Arguments after the program path: "screenshot <file>" saves one picture
-- after a few seconds and quits (the run script uses it without a display).
local platform, program, command, shot_path = ...

local W, H = GetScreenX(), GetScreenY()
local M = "\1"  -- opens and closes a markup group

-- What survives F12: the token (here, how often the game was reloaded).
local reloads = 0
function fuckshit() return reloads end
function de_fuckshit(token) reloads = tonumber(token) + 1 end

local title = TextFrame_Make("Pellin Varrow")
title:SetTextSize(0.06)
Text_SetColor(title, 1, 0.85, 0.3, 1)

local status = TextFrame_Make("")
Text_SetColor(status, 0.8, 0.9, 1, 1)

local marker = TextFrame_Make("<@>")
Text_SetColor(marker, 0.4, 1, 0.4, 1)

local help = FancyTextFrame_Make(
  M .. "Cffffff" .. M .. "Arrow keys move the " .. M .. "BC66ff66" .. M .. "marker" ..
  M .. "/BCffffff" .. M .. ", letters and digits show below, " ..
  M .. "Cffcc44" .. M .. "F12" .. M .. "Cffffff" .. M .. " reloads the scripts, " ..
  M .. "Cffcc44" .. M .. "F2" .. M .. "Cffffff" .. M .. " shows the performance bar, " ..
  M .. "Cffcc44" .. M .. "Print Screen" .. M .. "Cffffff" .. M .. " saves a screenshot, " ..
  M .. "Cffcc44" .. M .. "Enter" .. M .. "Cffffff" .. M .. " plays a chime, " ..
  M .. "Cff6666" .. M .. "Escape" .. M .. "Cffffff" .. M .. " quits.\n" ..
  M .. "ICaaaaaa" .. M .. "Every line here is drawn by the game's own render().")

-- ---- Scene objects, a picture and a fade-in ----
-- The emblem is loaded once and kept: every Texture call loads the file anew.
local emblem = Texture("emblem")
-- Texts made while loading lie beneath what render() draws; they drift on
-- a 640 x 480 screen that the engine stretches over the window.
local drifters = {}
for i, word in ipairs({"drifting", "Text", "objects"}) do drifters[i] = Text_Make(word) end
local notice = Text_Make("")
notice:Move(320, 462)
-- The fader goes above render()'s drawing and fades the scene in.
local fader = Fader_Make()
fader:SetLayer(10)
fader:SetOpacity(1)
local FADE_MS = 1200
local shots = 0

-- Print Screen saves the frame last shown in the working folder.
local function screenshot_key()
  shots = shots + 1
  local path = string.format("shot-%d.png", shots)
  local saved = ScreenshotTo(path)
  notice:SetText(saved and ("saved " .. path) or ("could not save " .. path))
  print("screenshot", path, saved)
end

-- Frames shown since the fade ended (a loaded machine may take a second per frame).
local frames_faded = 0
local function move_scene(seconds)
  local opacity = math.max(0, 1 - seconds * 1000 / FADE_MS)
  fader:SetOpacity(opacity)
  if opacity == 0 then frames_faded = frames_faded + 1 end
  for i, text in ipairs(drifters) do
    local phase = seconds * 0.7 + i * 2 * math.pi / 3
    text:Move(320 + 230 * math.cos(phase), 340 + 30 * i + 10 * math.sin(seconds * 1.9 + i))
  end
end

-- The emblem as a textured quad, turning slowly, with plain gl calls.
local function draw_emblem(seconds)
  if not emblem then return end
  local size = 96
  local u = emblem:GetWidth() / emblem:GetInternalWidth()
  local v = emblem:GetHeight() / emblem:GetInternalHeight()
  emblem:SetTexture()
  gl.Color(1, 1, 1, 1)
  gl.PushMatrix()
  gl.Translate(W * 0.86, H * 0.09, 0)
  gl.Rotate(seconds * 20, 0, 0, 1)
  gl.Begin("QUADS")
  gl.TexCoord(0, 0) gl.Vertex(-size / 2, -size / 2)
  gl.TexCoord(u, 0) gl.Vertex(size / 2, -size / 2)
  gl.TexCoord(u, v) gl.Vertex(size / 2, size / 2)
  gl.TexCoord(0, v) gl.Vertex(-size / 2, size / 2)
  gl.End()
  gl.PopMatrix()
  SetNoTexture()
end
-- ---- end of the scene block ----

local mx, my = W / 2, H * 0.6
local typed = ""
local last_key = "none yet"
local elapsed, frames = 0, 0
local shot_taken = false
-- F2 switches the performance bar; the unattended run shows it in its picture.
local bar_on = command == "screenshot"
Perfbar_Set(bar_on)

local function draw(frame, x, y)
  frame:UpdateSize(math.floor(W * 0.84), H)
  frame:SetPosition(math.floor(x), math.floor(y), 0, 0, W - 1, H - 1)
  frame:Render()
end

-- Every kind but "release" is a press: a second press of a key within 200 ms
-- comes as "press_double" (the second l of "hello"), a held key's as
-- "press_repeat".
function UI_Key(name, char, kind)
  if kind == "release" then return end
  if name == "escape" then TriggerExit() return end
  if name == "f2" then bar_on = not bar_on Perfbar_Set(bar_on) end
  if name == "printscreen" then screenshot_key() end
  if name == "enter" and kind ~= "press_repeat" then PlaySound_Core("chime", 0.8) end
  last_key = name ~= "" and name or string.format("%q", char)
  if #char == 1 and char:match("%w") then typed = (typed .. char):sub(-30) end
end

function UI_Loop(ms)
  elapsed, frames = elapsed + ms, frames + 1
  local speed = ms * 0.4
  local moves = {arrow_left = {-1, 0}, arrow_right = {1, 0}, arrow_up = {0, -1},
                 arrow_down = {0, 1}}
  for name, d in pairs(moves) do
    if not IsKeyDownFrame(name) then continue end
    mx = math.max(0, math.min(W - 40, mx + d[1] * speed))
    my = math.max(0, math.min(H - 30, my + d[2] * speed))
  end
  move_scene(elapsed / 1000)
  status:SetText(string.format("reloads: %d   last key: %s   typed: %s   %.1f s",
                               reloads, last_key, typed, elapsed / 1000))
  if command == "screenshot" and not shot_taken and elapsed > 3000 and frames_faded > 2 then
    shot_taken = true
    print("screenshot", shot_path, ScreenshotTo ~= nil and ScreenshotTo(shot_path))
    TriggerExit()
  end
end

function render()
  draw(title, W * 0.08, H * 0.08)
  draw(help, W * 0.08, H * 0.2)
  draw(status, W * 0.08, H * 0.45)
  draw(marker, mx, my)
  draw_emblem(elapsed / 1000)
end

function gcstep() collectgarbage("step") end
