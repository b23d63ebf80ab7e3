-- Calls of an empty Lua function.
local n = tonumber(arg and arg[1]) or 30000000
local function f() end
for i = 1, n do f() end
