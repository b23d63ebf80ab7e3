-- Runs a profiler, a new global and so one of the game's own, and ends in
-- its second frame; with the argument "fail" its UI_Loop fails there instead.
local platform, path, how = ...
pepperfish_profiler = {
  stop = function() print("profiler stopped") end,
  report = function(self, file)
    print("report into", io.type(file))
    file:write("the proxy game's profile\n")
  end,
}
local frame = 0
local function step() local nothing; return nothing.field end
function UI_Loop()
  frame = frame + 1
  if frame == 2 and how == "fail" then step() end
  if frame == 2 then TriggerExit() end
  if frame > 300 then print("still running") TriggerExit() end
end
print("profiler is", rawget(_G, "pepperfish_profiler") == nil and "the game's own" or "raw")
