local co = coroutine.create(function() end) coroutine.resume(co)
print(coroutine.resume(co)) print(pcall(coroutine.resume))
print(pcall(coroutine.wrap(function() error('w') end)))
local w = coroutine.wrap(function() end) w() print(pcall(w))
