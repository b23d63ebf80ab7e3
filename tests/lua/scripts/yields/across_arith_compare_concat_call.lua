local mt = {}
mt.__add = function(a, b) return coroutine.yield('add') end
mt.__lt = function(a, b) return coroutine.yield('lt') end
mt.__concat = function(a, b) return coroutine.yield('concat') end
mt.__call = function(self, x) return coroutine.yield('call') + x end
mt.__eq = function(a, b) return coroutine.yield('eq') end
local a, b = setmetatable({}, mt), setmetatable({}, mt)
local co = coroutine.wrap(function() return a + b, a < b, a .. 'x', a(1), a == b end)
print(co()) print(co(3)) print(co(true)) print(co('s')) print(co(40)) print(co(false))
