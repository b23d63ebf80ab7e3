local n = 0
local co = coroutine.wrap(function()
  local t = {5, 2, 8, 1, 9, 3}
  table.sort(t, function(a, b) n = n + 1 coroutine.yield() return a < b end)
  return table.concat(t, ',') end)
local r repeat r = co() until r
print(r, n > 0)
