-- The game's globals kept in a table of their own behind _G's metamethods,
-- as proxy and sandbox modules do: set after the engine's wrap, or with
-- PROXY_FIRST before it, so that its callbacks are the game's too. With
-- GUARD set, reading a name that was never assigned raises, as a strict
-- guard does.
local own, assigned, guard = {}, {}, os.getenv("GUARD") ~= nil
local function keep_globals_apart()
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
end
if os.getenv("PROXY_FIRST") then keep_globals_apart() end
dofile("torvy/wrap.lua")
if not os.getenv("PROXY_FIRST") then keep_globals_apart() end
