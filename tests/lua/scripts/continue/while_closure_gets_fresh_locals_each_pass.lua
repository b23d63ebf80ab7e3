local fs, i = {}, 0
while i < 3 do i = i + 1 local x = i
  fs[i] = function() x = x + 100 return x end
  if i ~= 3 then continue end x = x * 2 end
print(fs[1](), fs[2](), fs[3](), fs[1]())
