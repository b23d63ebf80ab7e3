local co co = coroutine.create(function() print(debug.traceback('here')) show(co) end)
coroutine.resume(co)
