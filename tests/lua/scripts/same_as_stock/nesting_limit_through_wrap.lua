local depth = 0
local function f() depth = depth + 1 return coroutine.wrap(f)() end
local ok, e = pcall(f) print(ok, depth, e)
