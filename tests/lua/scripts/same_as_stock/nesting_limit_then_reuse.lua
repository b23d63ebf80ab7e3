local function f(n) if n == 0 then return 0 end return coroutine.wrap(f)(n - 1) + 1 end
print(pcall(f, 300)) print(f(100))
