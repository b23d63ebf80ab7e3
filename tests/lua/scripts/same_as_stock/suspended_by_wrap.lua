local co local w = coroutine.wrap(function() co = coroutine.running() coroutine.yield() end)
w() show(co)
