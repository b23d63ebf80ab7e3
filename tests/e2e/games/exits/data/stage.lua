-- Ends in the way its first argument names.
dofile("data/xdo.lua")
local platform, path, how = ...
local frame = 0
function fuckshit() print("token taken") return "t" end
function gcstep() print("gcstep", frame) end
if how == "profile" then
  pepperfish_profiler = {
    stop = function() print("profiler stopped") end,
    report = function(self, file) print("report into", io.type(file)) end,
  }
end
if how == "profile_fails" then
  pepperfish_profiler = {stop = function() error("the profiler broke") end}
end
function UI_Loop(ms)
  frame = frame + 1
  if frame == 2 then
    if how == "os_exit" then os.exit(3) print("after os.exit") end
    if how == "os_exit_then_trigger" then os.exit(3) TriggerExit() end
    if how == "trigger_then_os_exit" then TriggerExit() os.exit(4) end
    if how == "close" then
      os.execute(os.getenv("CLOSE_WINDOW") .. " $(xdotool search --name 'Pellin Varrow' | head -n 1)")
    end
    if how == "profile" or how == "profile_fails" then TriggerExit() end
  end
  print("UI_Loop", frame)
  if waited_ms(ms) > 30000 then print("still running") TriggerExit() end
end
