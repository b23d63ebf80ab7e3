-- 100 coroutines resumed in turn, each displacing the one before it.
local n = tonumber(arg and arg[1]) or 5000000
local resume, yield = coroutine.resume, coroutine.yield
local cos = {}
for i = 1, 100 do cos[i] = coroutine.create(function() while true do yield() end end) end
for i = 1, n / 100 do
  for j = 1, 100 do resume(cos[j]) end
end
