-- Runs a profiler, a new global and so one of the game's own, and ends in
-- its second frame.
pepperfish_profiler = {
  stop = function() print("profiler stopped") end,
  report = function(self, file)
    print("report into", io.type(file))
    file:write("the proxy game's profile\n")
  end,
}
local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame == 2 then TriggerExit() end
  if frame > 300 then print("still running") TriggerExit() end
end
print("profiler is", rawget(_G, "pepperfish_profiler") == nil and "the game's own" or "raw")
