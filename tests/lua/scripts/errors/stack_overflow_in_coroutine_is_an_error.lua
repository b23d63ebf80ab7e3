local co = coroutine.create(function() local function f() return 1 + f() end return f() end)
local ok, e = coroutine.resume(co) print(ok, (string.find(e, 'stack overflow', 1, true)) ~= nil)
