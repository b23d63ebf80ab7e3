-- Gives the global its argument names a meaning of its own, as a game may,
-- then logs what UI_Loop is handed and fails in its third frame.
local platform, path, name = ...
local print, rawget, rawset, tostring = print, rawget, rawset, tostring

local own = {
  select = function(item) return item end,  -- a menu's
  unpack = nil,
  error = function() end,
  type = function() return "thing" end,
  tostring = function() return nil end,
  debug = true,
  table = {},
  pairs = function() return nil end,
}

-- print takes the global tostring at each call.
local function say(...)
  local was = rawget(_G, "tostring")
  rawset(_G, "tostring", tostring)
  print(...)
  rawset(_G, "tostring", was)
end

local frame = 0
function UI_Loop(ms)
  frame = frame + 1
  say("UI_Loop", ms ~= nil and "ms" or "no ms")
  if frame == 3 then local nothing; nothing.field = 1 end
  if frame > 300 then say("still running") TriggerExit() end
end

rawset(_G, name, own[name])
