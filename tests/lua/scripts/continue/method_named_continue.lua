local t = {} t:continue()
