local co = coroutine.create(function()
  return xpcall(function() error('e') end,
                function(m) return coroutine.yield('in handler') .. m end) end)
print(coroutine.resume(co)) print(coroutine.resume(co, 'got '))
