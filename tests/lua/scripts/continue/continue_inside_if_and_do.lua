for i = 1, 4 do
  do if i == 2 then continue end end
  if i > 2 then do if i == 3 then continue end end end
  io.write(i, ' ')
end print()
