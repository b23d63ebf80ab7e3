-- Started by the run command; the file mode.txt of the game folder says what
-- it does:
--   edit  edits its own game folder (named in folder.txt), as a user would in
--         an editor, and presses F12
--   shot  saves the screenshot the run command asks for
--   quit  ends with status 5 and saves nothing
--   interrupt  sends SIGINT to the command's process group, as Ctrl-C does
--   fail  a script error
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

local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame == 2 then
    if mode == "edit" then edit() end
    if mode == "shot" then
      print("saved", command, ScreenshotTo(shot_path))
      TriggerExit()
    end
    if mode == "quit" then os.exit(5) end
    if mode == "interrupt" then os.execute("kill -INT -$(cut -d' ' -f6 /proc/self/stat)") end
    if mode == "fail" then error("boom") end
  end
  if frame > 300 then print("no reload") TriggerExit() end
end
