-- Blocks of a known length in the bar, each followed by a picture of the bar.
-- A loaded machine may start a frame's block past the bottom of the bar, so
-- there are several tries; the test looks at the first whose block shows.
local frame = 0
-- Seconds since boot, in hundredths: a clock of wall time the script can read.
local function uptime()
  local file = io.open("/proc/uptime")
  local seconds = file:read("*n")
  file:close()
  return seconds
end
Perfbar_Set(true)
function UI_Loop()
  frame = frame + 1
  local try = math.floor(frame / 10)
  if frame % 10 == 5 then
    local block = Perfbar_Init(1, 0, 1)
    -- Two steps of the clock: at least 10 ms, at most 20 ms and a bit.
    local start = uptime()
    while uptime() - start < 0.015 do end
    block:Destroy()
  end
  -- The frame just presented drew the blocks of the frame before.
  if frame % 10 == 6 then
    print("shot", try, ScreenshotTo("bar" .. try .. ".png"))
    if try == 4 then TriggerExit() end
  end
end
