print(pcall(unpack, {}, -2^31, 2^31 - 1)) print(pcall(unpack, {}, 1, 2^31 - 1))
print(select('#', unpack({1, 2}, 2^31 - 2, 2^31 - 1)))
