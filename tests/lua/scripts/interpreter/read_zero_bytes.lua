print(#io.read(0), io.read('*l'))
