-- Coroutines made, resumed once and dropped while suspended.
local n = tonumber(arg and arg[1]) or 1000000
local create, resume, yield = coroutine.create, coroutine.resume, coroutine.yield
for i = 1, n do
  local co = create(function(x) yield(x) end)
  resume(co, i)
end
