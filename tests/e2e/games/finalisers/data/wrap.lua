-- FINALISER names the place and the count of the finaliser that raises.
-- From arm_finaliser on, every allocation check collects the whole heap, and
-- each collection runs exactly one finaliser, which leaves the next one as
-- garbage. The n-th of them to run while `armed` holds (or from arming on,
-- without it) raises: n counts the checks in the host's own calls into Lua.
where, raise_at = string.match(os.getenv("FINALISER") or "", "(%S+) (%d+)")
raise_at = tonumber(raise_at)

function arm_finaliser(armed)
  local count = 0
  local function chain()
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function()
      if not armed or armed() then count = count + 1 end
      if count == raise_at then error("boom in finaliser " .. count) end
      if count < raise_at then chain() end
    end
  end
  collectgarbage("setpause", 0)
  collectgarbage("setstepmul", 1000000000)
  collectgarbage("collect")
  chain()
end

function generic_wrap(callback, ...)
  return callback(...)
end

-- The stage chunk's arguments are the host's next strings once it is loaded.
if where == "stage_arguments" then
  arm_finaliser(function() return file_temp ~= nil end)
end
