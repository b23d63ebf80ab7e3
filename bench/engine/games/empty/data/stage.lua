dofile("data/measure.lua")
function UI_Loop() measure_frame() end
