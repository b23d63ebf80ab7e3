local t = {a = 1, b = 2, c = 3, d = 4} local seen, sum = 0, 0
for k, v in pairs(t) do seen = seen + 1 if v % 2 == 0 then continue end sum = sum + v end
print(seen, sum)
