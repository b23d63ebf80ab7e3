-- Step 1: the smallest game. One line of text; Escape quits.
local platform, program, command, shot = ...  -- "linux", the engine, then the arguments
local W, H = GetScreenX(), GetScreenY()        -- 1024 x 768: the picture, in pixels

local hello = TextFrame_Make("Hello. Escape quits.")
Text_SetColor(hello, 1, 1, 1, 1)  -- text is black, as the window is, until given a colour

function render()
  hello:UpdateSize(W, H)
  hello:SetPosition(40, 40, 0, 0, W - 1, H - 1)
  hello:Render()
end

function UI_Key(name, char, kind)
  if name == "escape" and kind == "press" then TriggerExit() end
end

-- Without a display the run command asks for one picture: take it and end.
local elapsed = 0
function UI_Loop(ms)
  elapsed = elapsed + ms
  if command == "screenshot" and elapsed >= 500 then
    ScreenshotTo(shot)
    TriggerExit()
  end
end
