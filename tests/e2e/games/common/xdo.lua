-- Input for the game's own window, as a player would give it.
function xdo(actions)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync "
             .. "mousemove --window %1 200 200 " .. actions)
end
