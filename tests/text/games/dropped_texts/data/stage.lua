-- Text frames made and dropped every frame, collected between gl.Begin and
-- gl.End; a list call ends each render, so that GL may be in a primitive the
-- binding did not see when F12 closes the state. Prints how many lists and
-- textures are alive at the start, after 50 frames and after the reload.
-- With an argument, names the script's lists take along:
--   refused: a gl.NewList that GL refuses inside a primitive.
--   lists: a list a frame, compiled with a text of a size of its own, then
--     deleted; the same counts, then a list never deleted and an F12.
local platform, program, case = ...
local function count_load()
  local file = io.open("loads.txt")
  local loads = file and tonumber(file:read("*a")) or 0
  if file then file:close() end
  file = io.open("loads.txt", "w")
  file:write(loads + 1)
  file:close()
  return loads + 1
end
local loads = count_load()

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

local function show(frame, y, size)
  if size then frame:SetTextSize(size) end
  frame:UpdateSize(1024, 768)
  frame:SetPosition(10, y, 0, 0, 1023, 767)
  frame:Render()
end

local function collect()
  collectgarbage("collect")
  collectgarbage("collect")
end

if case == "refused" then
  local list = gl.GenLists(1)
  function render()
    gl.Begin("POINTS")
    gl.NewList(list, "COMPILE")
    gl.Vertex(1, 1)
    gl.End()
    print("refused", gl.GetError())
    local before = live(gl.IsList)
    show(TextFrame_Make("a fresh line"), 100)
    print("line lists", live(gl.IsList) - before)
    gl.Begin("POINTS")
    print("call in a primitive", pcall(gl.CallList, list))
    gl.End()
    print("after", gl.GetError())
    TriggerExit()
  end
  function UI_Loop() end
  return
end

if case == "lists" then
  -- Even frames' lists are a collected GlListID's, odd ones gl.DeleteLists'.
  local function churn(r)
    local id = r % 2 == 0 and GlListID() or nil
    local name = id and id:get() or gl.GenLists(1)
    gl.NewList(name, "COMPILE")
    show(TextFrame_Make("churn " .. r), 100, 0.031)
    gl.EndList()
    gl.CallList(name)
    if not id then gl.DeleteLists(name, 1) end
    collect()
  end
  local renders = 0
  function render()
    renders = renders + 1
    if loads == 2 then return end
    if renders <= 60 then churn(renders) end
    if renders == 61 then
      -- Never deleted: what it holds goes with the state.
      gl.NewList(gl.GenLists(1), "COMPILE")
      show(TextFrame_Make("held"), 100, 0.07)
      gl.EndList()
      collect()
    end
  end
  function UI_Loop()
    if loads == 2 then
      if renders == 3 then
        count("reloaded")
        TriggerExit()
      end
      return
    end
    if renders == 10 then count("start") end
    if renders == 60 then count("later") end
    if renders == 63 then
      count("held")
      os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync key F12")
    end
    if renders > 400 then TriggerExit() end
  end
  return
end

-- Alive until the state closes.
kept = {}
if loads == 1 then
  for i = 1, 20 do kept[i] = TextFrame_Make("kept " .. i) end
end
local empty = gl.GenLists(1)
gl.NewList(empty, "COMPILE")
gl.EndList()

local renders, errors = 0, 0
function render()
  renders = renders + 1
  for i, frame in ipairs(kept) do show(frame, 20 * i) end
  if loads == 1 then
    -- A size of their own: the last of them takes its renderer's lists and
    -- atlas along.
    for i = 1, 20 do show(TextFrame_Make("line " .. i .. " of " .. renders), 400 + 15 * i, 0.03) end
    gl.Begin("POINTS")
    gl.Vertex(500, 300)
    -- Where any allocation may run the collector.
    collectgarbage("collect")
    gl.Vertex(501, 300)
    gl.End()
    if gl.GetError() ~= "NO_ERROR" then errors = errors + 1 end
  end
  gl.CallList(empty)
end

function UI_Loop()
  if loads == 1 and renders == 10 then count("start") end
  if loads == 1 and renders == 60 then
    count("later")
    print("errors", errors)
    os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync key F12")
  end
  if loads == 2 and renders == 3 then
    count("reloaded")
    TriggerExit()
  end
  if renders > 400 then
    print("no reload")
    TriggerExit()
  end
end
