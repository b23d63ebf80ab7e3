-- Started by the run command; the file mode.txt of the game folder says what
-- it does:
--   edit  edits its own game folder (named in folder.txt), as a user would in
--         an editor, and presses F12
--   shot  saves the screenshot the run command asks for and prints its path
--   pair  does what shot does once a second start's game runs too (each
--         counts itself in arrived.txt of the working folder they share)
--   quit  ends with status 5 and saves nothing
--   hold  does what quit does once it read a line from hold.fifo of the game
--         folder
--   interrupt  writes unclosed.txt without closing it, then sends SIGINT to
--         the command's process group, as Ctrl-C does
--   stuck  does what interrupt does, and then loops without end
--   fail  a script error
--   forever  never ends (the command stops it after 60 s)
--   waiting, slowend, heldend, noisy, slowfail  wait to be signalled from outside
--         (see ending.lua)
dofile("data/xdo.lua")
local platform, program, command, shot_path = ...

local function read(path)
  local file = assert(io.open(path))
  local text = file:read("*a")
  file:close()
  return text
end

local mode = read("mode.txt"):match("%a+")
print("first stage", mode)
if ({waiting = true, slowend = true, heldend = true, noisy = true, slowfail = true})[mode] then
  dofile("data/ending.lua")
  ending_game(mode)
  return
end

local function edit()
  local folder = read("folder.txt")
  local function write(path, text)
    local file = assert(io.open(folder .. "/" .. path, "w"))
    file:write(text)
    file:close()
  end
  write("data/stage.lua", read("data/edited.lua"))
  write("data/added.lua", 'return "here"')
  assert(os.remove(folder .. "/data/removed.lua"))
  xdo("key F12")
end

local function arrived()
  local file = io.open("arrived.txt")
  if not file then return 0 end
  local count = select(2, file:read("*a"):gsub("\n", ""))
  file:close()
  return count
end

local frame = 0
function UI_Loop(ms)
  if mode == "forever" then return end
  frame = frame + 1
  if mode == "pair" and frame >= 2 then
    if frame == 2 then
      local file = assert(io.open("arrived.txt", "a"))
      file:write("here\n")
      file:close()
    end
    -- One that comes alone waits for the command's stop after 60 s.
    if arrived() < 2 then
      os.execute("sleep 0.02")
      return
    end
    mode = "shot"
    frame = 2
  end
  if frame == 2 then
    if mode == "edit" then edit() end
    if mode == "shot" then
      print("saved", command, ScreenshotTo(shot_path), shot_path)
      TriggerExit()
    end
    if mode == "hold" then
      local fifo = assert(io.open("hold.fifo"))
      fifo:read("*l")
      os.exit(5)
    end
    if mode == "quit" then os.exit(5) end
    if mode == "interrupt" or mode == "stuck" then
      unclosed = assert(io.open("unclosed.txt", "w"))
      unclosed:write("every byte")
      os.execute("kill -INT -$(cut -d' ' -f6 /proc/self/stat)")
      while mode == "stuck" do end
    end
    if mode == "fail" then error("boom") end
  end
  if waited_ms(ms) > 30000 then print("no reload") TriggerExit() end
end
