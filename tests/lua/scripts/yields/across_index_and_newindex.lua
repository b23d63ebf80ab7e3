local log = {}
local t = setmetatable({}, {__index = function(_, k) return coroutine.yield('get ' .. k) end,
  __newindex = function(_, k, v) log[#log + 1] = coroutine.yield('set ' .. k) .. v end})
local co = coroutine.wrap(function() t.x = 5 return t.y, log[1] end)
print(co()) print(co('ok')) print(co(7))
