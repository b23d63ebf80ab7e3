-- Closures made and called, with upvalues and varargs.
local n = tonumber(arg and arg[1]) or 5000000
local function counter(start)
  local c = start
  return function(...) c = c + select("#", ...) return c end
end
local s = 0
for i = 1, n do local f = counter(i) s = s + f(1, 2) + f() end
assert(s > 0)
