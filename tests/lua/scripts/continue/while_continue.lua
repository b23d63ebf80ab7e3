local n = 0 while n < 5 do n = n + 1 if n % 2 == 0 then continue end io.write(n, ' ') end print()
