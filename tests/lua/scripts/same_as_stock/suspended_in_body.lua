local co = coroutine.create(function(a)
 local x = a + 1
 coroutine.yield(x)
 end)
coroutine.resume(co, 1) show(co)
