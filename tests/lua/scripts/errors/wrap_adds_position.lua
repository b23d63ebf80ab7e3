local w = coroutine.wrap(function() error('bad') end)
print(pcall(function() return w() end))
