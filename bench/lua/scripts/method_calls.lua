-- Method calls through a metatable, with arguments and results.
local n = tonumber(arg and arg[1]) or 10000000
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:add(dx, dy) self.x = self.x + dx self.y = self.y + dy return self.x end
local p = Point.new(0, 0)
local s = 0
for i = 1, n do s = s + p:add(1, 2) end
assert(s > 0)
