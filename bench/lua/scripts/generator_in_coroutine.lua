-- A generator made and started by the main chunk, then consumed inside a
-- coroutine.
local n = tonumber(arg and arg[1]) or 5000000
local yield = coroutine.yield
local gen = coroutine.wrap(function() local i = 0 while true do i = i + 1 yield(i) end end)
local first = gen()
local sum = coroutine.wrap(function()
  local s = first
  for i = 2, n do s = s + gen() end
  return s
end)()
assert(sum == n * (n + 1) / 2)
