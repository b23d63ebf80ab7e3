local i = 0 repeat i = i + 1 if i < 3 then continue end io.write(i, ' ') until i >= 4 print()
