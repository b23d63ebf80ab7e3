-- Text sizes no glyph atlas could be built for, laid out and drawn once each:
-- a script's SetTextSize(50) (38,400-pixel glyphs in a 768-pixel window) and
-- the markup size command at 400 times the base size. Each must take less
-- than the budget of main-thread CPU time, or the game fails.
dofile("data/measure.lua")
local budget_ms = tonumber(os.getenv("BENCH_BUDGET_MS") or "1500")

local function show(frame)
  frame:UpdateSize(1024, 768)
  frame:SetPosition(0, 0, 0, 0, 1023, 767)
  frame:Render()
end

local function timed(name, make)
  local start = thread_cpu_ns()
  show(make())
  local ms = (thread_cpu_ns() - start) / 1e6
  print(string.format("bench %s_ms %.1f (budget %d)", name, ms, budget_ms))
  if ms > budget_ms then error(name .. " took " .. ms .. " ms, over the budget") end
end

local done = false
print("bench first UI_Loop")  -- the driver's sign that the game started
function render()
  if done then return end
  done = true
  -- A text at the default size first, so that GL's first-draw work is not counted.
  show(TextFrame_Make("Big"))
  timed("text_size_50", function()
    local f = TextFrame_Make("Big")
    f:SetTextSize(50)
    return f
  end)
  collectgarbage("collect")  -- the next one builds its atlas anew
  timed("markup_size_400", function() return FancyTextFrame_Make("\1S400\1Big") end)
end
function UI_Loop() if done then TriggerExit() end end
