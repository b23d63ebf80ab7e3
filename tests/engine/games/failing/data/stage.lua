-- A game that fails at its third frame, and whose fuckshit() then never
-- returns, looping in the way its first argument names; "waiting" only runs.
-- ready.txt appears at the second frame, failing.txt as fuckshit starts.
local platform, program, how = ...

local function touch(path)
  local file = assert(io.open(path, "w"))
  file:write(path)
  file:close()
end

-- Coroutines made and suspended before the failure.
local old = coroutine.wrap(function() coroutine.yield() while true do end end)
old()
local old_plain = coroutine.create(function() coroutine.yield() while true do end end, -1)
coroutine.resume(old_plain)

local loops = {
  plain = function() while true do end end,
  new_coroutine = function() coroutine.wrap(function() while true do end end)() end,
  old_coroutine = function() old() end,
  old_plain_coroutine = function()
    local _, message = coroutine.resume(old_plain)
    error(message, 0)
  end,
  pcall_loop = function() while true do pcall(function() while true do end end) end end,
  error_loop = function() while true do pcall(error, "again") end end,
  looping_handler = function()
    while true do xpcall(error, function() while true do end end) end
  end,
  nested = function()
    coroutine.wrap(function()
      while true do
        pcall(coroutine.wrap(function()
          while true do pcall(function() while true do end end) end
        end))
      end
    end)()
  end,
  -- Caught once, then returning as if nothing had happened.
  caught_once = function() pcall(function() while true do end end) end,
  -- No loop at all: calls without end.
  calls = function()
    local function f() pcall(f) pcall(f) end
    f()
  end,
  -- The game's own hook, cleared again and again.
  own_hook = function() while true do debug.sethook() end end,
  -- A C call that never returns (the matcher's backtracking).
  c_call = function() string.rep("a", 60):find(string.rep("a*", 30) .. "b") end,
}

function fuckshit()
  touch("failing.txt")
  loops[how]()
  print("token taken")
  return "t"
end

local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame == 2 then touch("ready.txt") end
  if frame == 3 and loops[how] then error("boom") end
end
