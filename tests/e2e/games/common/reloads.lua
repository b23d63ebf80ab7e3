-- For games that reload themselves.
-- Counts the game's starts in a file (nothing else survives a reload but the
-- token) and returns this start's number.
function count_load()
  local file = io.open("loads.txt")
  local loads = file and tonumber(file:read("*a")) or 0
  if file then file:close() end
  loads = loads + 1
  file = io.open("loads.txt", "w")
  file:write(loads)
  file:close()
  return loads
end

-- A UI_Loop that presses F12 in the third frame of the first two starts and
-- ends the game in the third frame of the third (xdo and waited_ms: xdo.lua).
function reloading_loop(loads)
  local frame = 0
  return function(ms)
    frame = frame + 1
    if frame == 3 and loads < 3 then xdo("key F12") end
    if frame == 3 and loads == 3 then TriggerExit() end
    if waited_ms(ms) > 30000 then print("no reload") TriggerExit() end
  end
end
