local t = {continue = 1}
