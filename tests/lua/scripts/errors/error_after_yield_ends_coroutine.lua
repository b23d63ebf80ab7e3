local co = coroutine.create(function() coroutine.yield() error({code = 7}) end)
coroutine.resume(co) local ok, e = coroutine.resume(co) print(ok, e.code, coroutine.status(co))
