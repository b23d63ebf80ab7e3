print("this never compiles"
