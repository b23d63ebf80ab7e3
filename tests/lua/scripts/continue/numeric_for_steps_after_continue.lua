for i = 10, 1, -3 do if i == 7 then continue end io.write(i, ' ') end print()
