local co = coroutine.create(function(a)
  local ok, v = pcall(function() return coroutine.yield(a + 1) * 2 end)
  return ok, v end)
print(coroutine.resume(co, 1)) print(coroutine.resume(co, 10))
