-- Reading a global it never declared raises, as a common guard has it; it
-- reloads twice, then ends.
dofile("data/xdo.lua")
dofile("data/reloads.lua")
local loads = count_load()
print("load", loads)
function fuckshit() print("taken", loads) return "t" end
UI_Loop = reloading_loop(loads)
setmetatable(_G, {__index = function(_, name)
  error("undeclared global '" .. tostring(name) .. "'", 2)
end})
