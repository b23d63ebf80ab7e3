-- Round trips between a resumer and one suspended coroutine.
local n = tonumber(arg and arg[1]) or 5000000
local resume, yield = coroutine.resume, coroutine.yield
local co = coroutine.create(function() while true do yield(1) end end)
for i = 1, n do resume(co) end
