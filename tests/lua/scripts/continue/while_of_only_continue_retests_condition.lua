local n = 0
local function more() n = n + 1 return n <= 3 end
while more() do continue end
print(n)
