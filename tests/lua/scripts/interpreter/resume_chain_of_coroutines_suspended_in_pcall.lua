local cos, depth = {}, 0
for i = 1, 1000 do cos[i] = coroutine.create(function()
    pcall(coroutine.yield) pcall(function() depth = depth + 1
      if cos[i + 1] then local ok, e = coroutine.resume(cos[i + 1]) if not ok then error(e, 0) end end
      pcall(coroutine.yield) end) end)
  coroutine.resume(cos[i]) end
print(coroutine.resume(cos[1])) print(depth)
local held = coroutine.create(function() local function f(n) if n > 0 then pcall(f, n - 1)
  else coroutine.yield() end end f(190) end) coroutine.resume(held)
local function at(d) if d == 0 then return coroutine.resume(held) end return select(2, pcall(at, d - 1)) end
print(at(20)) print(coroutine.resume(held))
