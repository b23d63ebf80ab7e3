-- A HUD cached in the script's own display list, and what may happen to its
-- text afterwards. The argument names the case:
--   dropped, changed, size_gone: the text is drawn once, then compiled into a
--     COMPILE list; the list alone is shot (before.png); then the frame is
--     dropped and collected, or its text changed, or it is the last text of
--     its size and dropped; the list alone is shot again (after.png).
--   first_inside: a size first used inside a COMPILE list; another text of
--     that size drawn outside it (outside.png), then again after the list's
--     first call (called.png).
local platform, program, case = ...
local list = gl.GenLists(1)
local renders = 0

local function place(frame, y, size)
  if size then frame:SetTextSize(size) end
  frame:UpdateSize(1024, 768)
  frame:SetPosition(100, y, 0, 0, 1023, 767)
  frame:Render()
end

local function clear()
  gl.ClearColor(1, 1, 1, 1)
  gl.Clear("COLOR_BUFFER_BIT")
end

local function collect()
  collectgarbage("collect")
  collectgarbage("collect")
end

local steps = {}
local hud, keep = TextFrame_Make("HUD 42 Wavy"), TextFrame_Make("kept")
local own_size = case == "size_gone" and 0.05 or nil

function steps.cached()
  clear()
  place(keep, 600)  -- holds the default size's renderer
  if renders == 1 then
    place(hud, 100, own_size)
  elseif renders == 2 then
    gl.NewList(list, "COMPILE")
    place(hud, 100)
    gl.EndList()
  elseif renders == 3 then
    gl.CallList(list)
    return "before.png"
  elseif renders == 4 then
    if case == "changed" then
      hud:SetText("Other words")
      place(hud, 400)
    else
      hud = nil
      collect()
    end
  elseif renders == 5 then
    gl.CallList(list)
    return "after.png"
  end
end

local big
function steps.first_inside()
  clear()
  if renders == 1 then
    gl.NewList(list, "COMPILE")
    place(TextFrame_Make("HUD 42 Wavy"), 100, 0.09)
    gl.EndList()
  elseif renders == 2 then
    big = TextFrame_Make("HUD 42 Wavy")
    place(big, 400, 0.09)
    return "outside.png"
  elseif renders == 3 then
    gl.CallList(list)
    place(big, 400)
    return "called.png"
  end
end

local step = case == "first_inside" and steps.first_inside or steps.cached
local shot
function render()
  renders = renders + 1
  shot = step()
end

-- Each UI_Loop follows the render of its frame: a shot shows that render.
function UI_Loop()
  if shot then print("shot", ScreenshotTo(shot)) end
  if (case == "first_inside" and renders == 3) or renders == 5 then TriggerExit() end
end
