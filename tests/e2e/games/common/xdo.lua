-- Input for the game's own window, as a player would give it.
function xdo(actions)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync "
             .. "mousemove --window %1 200 200 " .. actions)
end

-- The ms waited so far for what the input should bring, summed from the ms
-- each UI_Loop is handed (on the engine's monotonic clock); called once a
-- frame. A count of frames is no measure of time: they run at no fixed rate.
local waited = 0
function waited_ms(ms)
  waited = waited + (ms or 0)
  return waited
end
