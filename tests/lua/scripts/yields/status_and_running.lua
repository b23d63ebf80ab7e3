local co
co = coroutine.create(function() print(coroutine.status(co), coroutine.running() == co)
  local other = coroutine.create(function() print(coroutine.status(co)) end)
  coroutine.resume(other) coroutine.yield() end)
print(coroutine.status(co)) coroutine.resume(co) print(coroutine.status(co))
coroutine.resume(co) print(coroutine.status(co), coroutine.running())
