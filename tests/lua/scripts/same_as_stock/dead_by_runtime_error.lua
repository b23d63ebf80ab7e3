local co = coroutine.create(function() local t = nil return t.x end)
print(coroutine.resume(co)) show(co)
