for i = 1, 2 do
  for j = 1, 3 do if j == 2 then continue end io.write(i, j, ' ') end
  local k = 0 while k < 2 do k = k + 1 if i == 1 then continue end io.write('w', k, ' ') end
  io.write('| ')
end print()
