-- Round trips through a wrapped coroutine.
local n = tonumber(arg and arg[1]) or 5000000
local yield = coroutine.yield
local f = coroutine.wrap(function() while true do yield(1) end end)
for i = 1, n do f() end
