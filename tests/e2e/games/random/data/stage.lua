-- The generator lives outside Lua: its draws go on across a reload.
dofile("data/xdo.lua")
local file = io.open("loads.txt")
local loads = file and tonumber(file:read("*a")) or 0
if file then file:close() end
file = io.open("loads.txt", "w")
file:write(loads + 1)
file:close()

local function draws(n)
  local out = {}
  for i = 1, n do out[i] = math.random(1000) end
  return table.concat(out, " ")
end

local frame = 0
if loads == 0 then
  math.randomseed(7)
  print("before", draws(3))
  function UI_Loop(ms)
    frame = frame + 1
    if frame == 3 then xdo("key F12") end
    if waited_ms(ms) > 30000 then print("no reload") TriggerExit() end
  end
else
  print("after", draws(3))
  math.randomseed(7)
  print("again", draws(6))
  print("same range", math.random(3, 3), pcall(math.random, 0))
  print("too many", pcall(math.random, 1, 2, 3))
  -- Seeds outside the rule's domain and negative ones still give draws.
  for _, seed in ipairs({0, 2147483647, -2147483647, -5}) do
    math.randomseed(seed)
    local low, high = 7, 0
    for i = 1, 200 do
      local r = math.random(6)
      low, high = math.min(low, r), math.max(high, r)
    end
    print("seed", seed, low, high)
  end
  TriggerExit()
end
