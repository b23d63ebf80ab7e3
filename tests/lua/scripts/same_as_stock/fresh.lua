local co = coroutine.create(function(a) return a end) show(co)
