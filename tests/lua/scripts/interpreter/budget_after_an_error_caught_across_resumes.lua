local function room() local n = 0 local function f() n = n + 1 pcall(f) end pcall(f) return n end
local function at(d, f, ...) if d == 0 then return f(...) end return select(2, pcall(at, d - 1, f, ...)) end
local co = coroutine.create(function()
  local function nest(n) if n == 0 then coroutine.yield(room()) error('x') end return pcall(nest, n - 1) end
  nest(10) while true do coroutine.yield(room()) end end)
print(at(100, coroutine.resume, co)) print(coroutine.resume(co)) print(at(50, coroutine.resume, co))
print(room())
