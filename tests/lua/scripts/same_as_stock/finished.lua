local co = coroutine.create(function(a) return a * 2 end)
print(coroutine.resume(co, 4)) show(co)
