local co = coroutine.wrap(function()
  return (string.gsub('a-b', '%a', function(c) return coroutine.yield(c) end)) end)
print(co()) print(co('X')) print(co('Y'))
