local inner = coroutine.create(function() coroutine.yield() error('in') end)
local outer = coroutine.wrap(function() coroutine.resume(inner) coroutine.yield()
  return coroutine.resume(inner) end)
outer() print(outer())
