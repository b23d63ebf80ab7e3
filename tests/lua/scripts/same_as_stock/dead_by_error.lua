local function fail(x) local y = x .. 'z' error('broke ' .. y) end
local co = coroutine.create(function() local v = 1 coroutine.yield() fail('a') end)
coroutine.resume(co) print(coroutine.resume(co)) show(co)
