local co = coroutine.create(function(...) print(select('#', ...), ...)
  print(coroutine.yield(1, nil, 3)) return end)
print(coroutine.resume(co, 'a', nil)) print(coroutine.resume(co)) print(coroutine.resume(co))
