local continue = 1
