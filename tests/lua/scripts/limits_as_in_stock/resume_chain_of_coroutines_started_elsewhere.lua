local function chain(size)
  local cos, depth = {}, 0
  for i = 1, 1000 do cos[i] = coroutine.create(function() coroutine.yield() depth = depth + 1
      if cos[i + 1] then local ok, e = coroutine.resume(cos[i + 1]) if not ok then error(e, 0) end end
    end, size(i))
    coroutine.resume(cos[i]) end
  print(coroutine.resume(cos[1])) print(depth) end
chain(function() return 0 end) chain(function(i) return i % 2 == 0 and -1 or 0 end)
local gens, n = {}, 0
for i = 1, 1000 do gens[i] = coroutine.wrap(function() coroutine.yield() n = n + 1
  if gens[i + 1] then gens[i + 1]() end end) gens[i]() end
print(pcall(gens[1])) print(n)
