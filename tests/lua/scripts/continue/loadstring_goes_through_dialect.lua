local f = assert(loadstring('local s = 0 for i = 1, 4 do if i == 3 then continue end s = s + i end return s')) print(f())
