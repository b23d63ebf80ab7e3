local fs, i = {}, 0
repeat i = i + 1 local x = i fs[i] = function() return x end
  if i < 3 then continue end x = -x until i >= 3
print(fs[1](), fs[2](), fs[3]())
