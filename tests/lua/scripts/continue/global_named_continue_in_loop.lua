for i = 1, 2 do continue = 1 end
