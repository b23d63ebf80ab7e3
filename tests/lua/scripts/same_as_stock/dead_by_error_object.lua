local co = coroutine.create(function() error({}) end)
print(select('#', coroutine.resume(co))) show(co)
