-- Sounds across an F12 reload and at exit. Counts its starts in a file; with
-- the argument "missing" it plays a sound that is not there.
local platform, program, mode = ...
local file = io.open("loads.txt")
local loads = file and tonumber(file:read("*a")) or 0
if file then file:close() end
loads = loads + 1
file = io.open("loads.txt", "w")
file:write(loads)
file:close()
print("load", loads)

PlaySound_Core("long", 0.5)
local looping = ControlSound_Core("tone", 1, true)
print("source", type(looping))
local once = ControlSound_Core("tone", 0.3, false)
once:Stop()
print("class", type(SourceSource_Make), pcall(SourceSource_Make))
print("nan", pcall(PlaySound_Core, "long", 0 / 0))

function fuckshit() print("taken", loads) return "t" end

local function xdo(actions)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync " .. actions)
end

local frame, waited = 0, 0  -- waited: ms on the engine's clock, for frames keep no rate
function UI_Loop(ms)
  frame = frame + 1
  if frame == 2 and mode == "missing" then PlaySound_Core("nowhere", 1) end
  if frame == 2 and mode == "missing_in_coroutine" then  -- the same, from a coroutine
    local play = coroutine.wrap(function()
      PlaySound_Core("nowhere", 1)
    end)
    play()
  end
  if frame == 3 and loads == 1 then xdo("key F12") end
  if frame == 3 and loads == 2 then TriggerExit() end
  waited = waited + (ms or 0)
  if waited > 30000 then print("no reload") TriggerExit() end
end
