for i = 1, 10 do if i % 2 == 1 then continue end if i > 6 then break end io.write(i, ' ') end print()
