local n = 100000 local s, p = string.rep('a', n), string.rep('a?', n) .. '$'
print(string.find(s, p))
print(coroutine.wrap(function() return string.find(s, p) end)())
print(coroutine.wrap(function() return coroutine.wrap(function() return string.find(s, p) end)() end)())
