local fs = {}
for _, v in ipairs({5, 6, 7}) do local y = v fs[#fs + 1] = function() return y end
  if v < 7 then continue end y = 0 end
print(fs[1](), fs[2](), fs[3]())
