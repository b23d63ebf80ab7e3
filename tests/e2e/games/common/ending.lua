-- A game with something to lose when it ends, ended from outside: kept.txt,
-- open and never closed, gets a line a frame and "last line" when fuckshit
-- takes the token; a finaliser writes finalised.txt as Lua closes. ready.txt
-- appears once both are there, for a test to signal the game, and beside it
-- pid.txt, the engine's process id. `how` is:
--   waiting   only that
--   slowend   the finaliser then loops without end (an ending that only a
--             second signal cuts short)
--   heldend   the finaliser then waits until release.fifo is opened for
--             writing
--   noisy     each frame from then on prints 200 lines (a log whose reader
--             goes away)
--   slowfail  a script error after ready.txt; fuckshit writes failing.txt
--             and waits until release.fifo is opened for writing
--   stuckfail the same, but fuckshit then loops without end
--   checkfail after ready.txt, sends itself SIGTERM (a first quit, which
--             no frame takes) and then fails an engine check; a test holds
--             the failure path in a stand-in of addr2line
local function touch(path)
  local file = assert(io.open(path, "w"))
  file:write(path)
  file:close()
end

function ending_game(how)
  local kept = assert(io.open("kept.txt", "w"))
  finaliser = newproxy(true)
  getmetatable(finaliser).__gc = function()
    touch("finalised.txt")
    if how == "slowend" then while true do end end
    if how == "heldend" then
      -- A signal cuts the open short; open again.
      local release
      repeat release = io.open("release.fifo") until release
      release:close()
    end
  end

  function fuckshit()
    print("token taken")
    kept:write("last line\n")
    if how == "slowfail" then
      touch("failing.txt")
      -- A signal cuts the open short; open again.
      local release
      repeat release = io.open("release.fifo") until release
      release:close()
    end
    if how == "stuckfail" then
      touch("failing.txt")
      while true do end
    end
    return "t"
  end

  local frame = 0
  local noise = string.rep("x", 60)
  function UI_Loop()
    frame = frame + 1
    kept:write("frame ", frame, "\n")
    if frame == 2 then
      local stat = assert(io.open("/proc/self/stat"))
      local pid = assert(io.open("pid.txt", "w"))
      pid:write(stat:read("*n"))
      pid:close()
      stat:close()
      touch("ready.txt")
    end
    if frame > 2 and how == "noisy" then
      for _ = 1, 200 do print(noise) end
    end
    if frame == 3 and (how == "slowfail" or how == "stuckfail") then error("boom") end
    if frame == 3 and how == "checkfail" then
      -- The shell's parent is this engine.
      os.execute("kill -TERM $PPID")
      IsKeyDownFrame("")
    end
  end
end
