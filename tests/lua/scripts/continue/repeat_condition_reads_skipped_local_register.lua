local i = 0
repeat
  i = i + 1
  local a = (i == 2)
  if a then continue end
  local b = i * 10
  io.write(tostring(b), ' ')
until b == 10 and i == 2 or i > 5
print(i)
