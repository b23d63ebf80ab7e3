-- Errors that unwind C frames (gsub and sort callbacks) inside nested
-- coroutines, round after round, so later frames reuse the stacks that the
-- unwound ones left.
local function viaC(n)
  if n == 0 then error("deep") end
  local r
  string.gsub("a", "a", function() r = viaC(n - 1) end)
  table.sort({3, 2, 1}, function(a, b) viaC(n - 1) return a < b end)
  return r
end
for round = 1, 30 do
  local outer = coroutine.wrap(function()
    local inner = coroutine.wrap(function() coroutine.yield(1) viaC(round % 7 + 1) end)
    inner()
    local ok, e = pcall(inner)
    coroutine.yield(ok)
    viaC(round % 5 + 2)
  end)
  outer()
  pcall(outer)
  local t = {}
  for d = 1, 40 do t[#t + 1] = string.format("%d%s", d, string.rep("x", d)) end
  table.sort(t)
  pcall(viaC, round % 9 + 1)
end
print("done")
