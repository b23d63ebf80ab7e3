-- A HUD cached in the script's own display list, and what may happen to its
-- text afterwards. The argument names the case:
--   dropped, changed, size_gone: the text is drawn once, then compiled into a
--     COMPILE list; the list alone is shot (before.png); then the frame is
--     dropped and collected, or its text changed, or it is the last text of
--     its size and dropped; the list alone is shot again (after.png).
--   first_inside: a size first used inside a COMPILE list; another text of
--     that size drawn outside it (outside.png), then again after the list's
--     first call (called.png).
--   refused: a gl.NewList that GL refuses inside a primitive.
--   churn: a list a frame, compiled with a text of a size of its own, then
--     deleted; counts of live names, then a list never deleted and an F12.
local platform, program, case = ...
local list = gl.GenLists(1)
local renders = 0

local function place(frame, y, size)
  if size then frame:SetTextSize(size) end
  frame:UpdateSize(1024, 768)
  frame:SetPosition(100, y, 0, 0, 1023, 767)
  frame:Render()
end

local function live(is)
  local n = 0
  for name = 1, 20000 do
    if is(name) then n = n + 1 end
  end
  return n
end

local function count(when)
  print("lists", when, live(gl.IsList))
  print("textures", when, live(gl.IsTexture))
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

function steps.refused()
  clear()
  gl.Begin("POINTS")
  gl.NewList(list, "COMPILE")
  gl.Vertex(1, 1)
  gl.End()
  print("refused", gl.GetError())
  local before = live(gl.IsList)
  place(TextFrame_Make("a fresh line"), 100)
  print("line lists", live(gl.IsList) - before)
  gl.Begin("POINTS")
  print("call in a primitive", pcall(gl.CallList, list))
  gl.End()
  print("after", gl.GetError())
  TriggerExit()
end

-- How many times the state loaded, F12 reloads included.
local function count_load()
  local file = io.open("loads.txt")
  local loads = file and tonumber(file:read("*a")) or 0
  if file then file:close() end
  file = io.open("loads.txt", "w")
  file:write(loads + 1)
  file:close()
  return loads + 1
end
local loads = case == "churn" and count_load() or 1

-- Even frames' lists are a collected GlListID's, odd ones gl.DeleteLists'.
local function churn_list(r)
  local id = r % 2 == 0 and GlListID() or nil
  local name = id and id:get() or gl.GenLists(1)
  gl.NewList(name, "COMPILE")
  place(TextFrame_Make("churn " .. r), 100, 0.031)
  gl.EndList()
  gl.CallList(name)
  if not id then gl.DeleteLists(name, 1) end
  collect()
end

function steps.churn()
  clear()
  if loads == 2 then
    if renders == 3 then
      count("reloaded")
      TriggerExit()
    end
    return
  end
  if renders <= 60 then churn_list(renders) end
  if renders == 10 then count("start") end
  if renders == 60 then count("later") end
  if renders == 61 then
    -- Never deleted: what it holds goes with the state.
    gl.NewList(list, "COMPILE")
    place(TextFrame_Make("held"), 100, 0.07)
    gl.EndList()
    collect()
  end
  if renders == 63 then
    count("held")
    os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync key F12")
  end
end

local step = (case == "first_inside" or case == "refused" or case == "churn") and steps[case]
             or steps.cached
local shot
function render()
  renders = renders + 1
  shot = step()
end

-- Each UI_Loop follows the render of its frame: a shot shows that render.
function UI_Loop()
  if shot then print("shot", ScreenshotTo(shot)) end
  if (case == "first_inside" and renders == 3) or (case ~= "churn" and renders == 5) then
    TriggerExit()
  end
  if renders > 400 then
    print("no reload")
    TriggerExit()
  end
end
