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
