-- The engine's wrap, then _G locked: unknown globals can be neither read
-- nor made.
dofile("torvy/wrap.lua")
setmetatable(_G, {
  __index = function(_, name) error("unknown global '" .. tostring(name) .. "'", 2) end,
  __newindex = function(_, name) error("new global '" .. tostring(name) .. "' refused", 2) end,
})
