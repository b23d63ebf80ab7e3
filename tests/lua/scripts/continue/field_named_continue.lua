local t = {} t.continue = 1
