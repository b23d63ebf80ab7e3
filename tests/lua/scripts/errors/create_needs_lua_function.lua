print(pcall(coroutine.create, print)) print(pcall(coroutine.resume, 1))
