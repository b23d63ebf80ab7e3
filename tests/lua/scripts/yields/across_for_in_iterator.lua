local function iter(_, i) if i < 3 then return coroutine.yield(i) end end
local co = coroutine.wrap(function() local s = '' for v in iter, nil, 0 do s = s .. v end return 'end ' .. s end)
print(co()) print(co(1)) print(co(2)) print(co(3))
