-- Start-up alone: the first UI_Loop reports itself and ends the game.
dofile("data/measure.lua")
function UI_Loop()
  report_first_loop()
  TriggerExit()
end
