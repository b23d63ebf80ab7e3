-- The engine's wrap, then the game's globals kept in a table of their own
-- behind _G's metamethods, as proxy and sandbox modules do. With GUARD set,
-- reading a name that was never assigned raises, as a strict guard does.
dofile("torvy/wrap.lua")
local own, assigned, guard = {}, {}, os.getenv("GUARD") ~= nil
setmetatable(_G, {
  __index = function(_, name)
    if guard and not assigned[name] then
      error("undeclared global '" .. tostring(name) .. "'", 2)
    end
    return own[name]
  end,
  __newindex = function(_, name, value)
    assigned[name] = true
    own[name] = value
  end,
})
