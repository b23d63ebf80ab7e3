local function deep(n) if n == 0 then return coroutine.yield() end return deep(n - 1), n end
local co = coroutine.create(function() local v = 'local' deep(2) end)
coroutine.resume(co) show(co)
