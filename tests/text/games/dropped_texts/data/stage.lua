-- Text frames made and dropped every frame, collected between gl.Begin and
-- gl.End; a list call ends each render, so that GL may be in a primitive the
-- binding did not see when F12 closes the state. Prints how many lists and
-- textures are alive at the start, after 50 frames and after the reload.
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
