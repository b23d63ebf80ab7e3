-- Arithmetic, table and string work without calls: the loop itself.
local n = tonumber(arg and arg[1]) or 20000000
local t, s = {}, 0
for i = 1, n do
  local k = i % 1000 + 1
  t[k] = (t[k] or 0) + i * 0.5
  s = s + t[k] - k
end
local parts = {}
for i = 1, n / 100 do parts[#parts + 1] = "x" .. i end
assert(s ~= 0 and #table.concat(parts) > 0)
