-- Sends itself a signal, as a terminal's Ctrl-C or a session's end does, in
-- the way its first argument names:
--   INT, TERM  that signal once, with a file written and not closed
--   stuck      SIGTERM while a script loops without end
--   twice      SIGTERM, and another while a finaliser runs as Lua closes
-- or, for waiting, slowend, heldend, noisy, slowfail, stuckfail and checkfail,
-- waits to be signalled from outside (see ending.lua).
local platform, path, how = ...
local outside = {waiting = true, slowend = true, heldend = true, noisy = true, slowfail = true,
                 stuckfail = true, checkfail = true}
if outside[how] then
  dofile("data/ending.lua")
  ending_game(how)
  return
end
local frame = 0
function fuckshit() print("token taken") return "t" end

local function pid()
  local stat = assert(io.open("/proc/self/stat"))
  local id = stat:read("*n")
  stat:close()
  return id
end
-- From the background, so that it comes while the game goes on; after
-- `seconds`, 0.2 when not given.
local function signal_soon(name, seconds)
  os.execute(string.format("(sleep %s; kill -%s %d) &", seconds or 0.2, name, pid()))
end

closer = newproxy(true)
getmetatable(closer).__gc = function()
  print("finaliser")
  if how == "twice" then
    -- Later than a copy of the first comes.
    signal_soon("TERM", 1.5)
    while true do end
  end
end

local unclosed
local waited = 0  -- ms on the engine's clock, for frames keep no rate
function UI_Loop(ms)
  frame = frame + 1
  waited = waited + (ms or 0)
  if frame == 2 then
    if how == "INT" or how == "TERM" then
      unclosed = assert(io.open("unclosed.txt", "w"))
      unclosed:write("every byte")
      signal_soon(how)
    elseif how == "stuck" then
      signal_soon("TERM")
      print("stuck")
      while true do end
    elseif how == "twice" then
      signal_soon("TERM")
    end
  end
  if waited > 30000 then print("still running") TriggerExit() end
end
