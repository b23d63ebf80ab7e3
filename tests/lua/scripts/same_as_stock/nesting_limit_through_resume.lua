local depth = 0
local function f() depth = depth + 1
  local co = coroutine.create(f) local ok, e = coroutine.resume(co)
  if not ok then error(e, 0) end end
local ok, e = pcall(f) print(ok, depth, e)
