local function room() local n = 0 local function f() n = n + 1 pcall(f) end pcall(f) return n end
local function at(d, f, ...) if d == 0 then return f(...) end return select(2, pcall(at, d - 1, f, ...)) end
for _, first in ipairs({0, 150, 196, 197, 198}) do
  local co = coroutine.create(function() while true do coroutine.yield(room()) end end)
  print(first, at(first, coroutine.resume, co)) print(first, coroutine.resume(co))
  print(first, at(20, coroutine.resume, co)) end
