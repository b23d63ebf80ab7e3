-- Figures from the kernel: the main thread's CPU time (the scripts run on it)
-- and how long ago the process started.
function thread_cpu_ns()
  local file = io.open("/proc/thread-self/schedstat")
  local ns = file:read("*n")
  file:close()
  return ns
end

local function seconds_since_exec()
  local file = io.open("/proc/self/stat")
  local stat = file:read("*a")
  file:close()
  local fields = {}
  for field in stat:match("%) (.*)"):gmatch("%S+") do fields[#fields + 1] = field end
  local start_ticks = tonumber(fields[20])  -- field 22 of the whole line
  file = io.open("/proc/uptime")
  local uptime = file:read("*n")
  file:close()
  return uptime - start_ticks / 100
end

local warmup, frames = 60, tonumber(os.getenv("BENCH_FRAMES") or "600")
local frame, cpu_start = 0, 0

-- Called from UI_Loop; ends the game after the measured frames.
function measure_frame()
  frame = frame + 1
  if frame == 1 then print(string.format("bench startup_ms %.0f", seconds_since_exec() * 1000)) end
  if frame == warmup then cpu_start = thread_cpu_ns() end
  if frame == warmup + frames then
    print(string.format("bench cpu_per_frame_ms %.3f", (thread_cpu_ns() - cpu_start) / frames / 1e6))
    TriggerExit()
  end
end
