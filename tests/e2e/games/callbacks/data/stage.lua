-- Logs every callback with its arguments; the test reads the order.
print("stage", ...)
print(1, nil, "x")
print()
print("globals", file_temp ~= nil, file_err)

local frame = 0
function UI_Loop(ms)
  frame = frame + 1
  print("UI_Loop", type(ms), ms >= 0)
  if frame == 2 then
    -- Looked up at each call: from now on this one carries the calls.
    local plain = generic_wrap
    generic_wrap = function(callback, ...)
      print("wrapped again")
      return plain(callback, ...)
    end
  end
  if frame == 3 then TriggerExit() end
end
function gcstep() print("gcstep", frame) end
function render() print("render", frame) end
function UI_Key() end
function fuckshit() print("fuckshit") return "kept" end
function de_fuckshit(token) print("de_fuckshit", token) end
