local co = coroutine.create(function()
  local ok, e = pcall(function() coroutine.yield('y') error('late') end)
  coroutine.yield(e) return 'after' end)
print(coroutine.resume(co)) print(coroutine.resume(co)) print(coroutine.resume(co))
