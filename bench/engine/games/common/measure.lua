-- The main thread's CPU time per frame, from the kernel (the scripts run on
-- that thread), over the frames after a warm-up; then the game ends. The
-- first UI_Loop says so at once, for the driver's start-up clock.
function thread_cpu_ns()
  local file = io.open("/proc/thread-self/schedstat")
  local ns = file:read("*n")
  file:close()
  return ns
end

local warmup, frames = 60, tonumber(os.getenv("BENCH_FRAMES") or "600")
local frame, cpu_start = 0, 0

function report_first_loop()
  print("bench first UI_Loop")
  io.stdout:flush()
end

-- Called from UI_Loop; ends the game after the measured frames.
function measure_frame()
  frame = frame + 1
  if frame == 1 then report_first_loop() end
  if frame == warmup then cpu_start = thread_cpu_ns() end
  if frame == warmup + frames then
    print(string.format("bench cpu_per_frame_ms %.3f", (thread_cpu_ns() - cpu_start) / frames / 1e6))
    TriggerExit()
  end
end
