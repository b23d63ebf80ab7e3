local outer outer = coroutine.create(function()
  local inner = coroutine.create(function() show(outer) end) coroutine.resume(inner) end)
coroutine.resume(outer)
