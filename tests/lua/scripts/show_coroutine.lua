function show(co)
  print(coroutine.status(co))
  print(debug.traceback(co, 'msg'))
  print(debug.traceback(co))
  for level = 0, 3 do local i = debug.getinfo(co, level, 'Sln')
    print(level, i and i.short_src, i and i.currentline, i and i.what, i and i.name) end
  local ok, name, value = pcall(debug.getlocal, co, 1, 1) print(ok, name, type(value))
end
