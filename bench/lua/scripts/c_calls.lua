-- Calls from Lua into C functions of the standard library.
local n = tonumber(arg and arg[1]) or 10000000
local abs, floor, byte, select = math.abs, math.floor, string.byte, select
local s = 0
for i = 1, n do s = s + abs(-i) + floor(i / 3) + byte("abc", 2) + select("#", i, i) end
assert(s > 0)
