local fs = {}
for i = 1, 3 do local x = i * 10 fs[i] = function() return x end
  if i ~= 3 then continue end x = x + 1 end
print(fs[1](), fs[2](), fs[3]())
