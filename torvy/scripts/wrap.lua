-- The engine's own wrap.lua, used when a game's data/ folder has none.
-- Every call from the engine comes through generic_wrap.

-- Taken now: a game may give any global a meaning of its own (a menu's
-- select, a debug flag, error = nil), and every callback goes through here.
local debug_getinfo, debug_getlocal, debug_traceback = debug.getinfo, debug.getlocal, debug.traceback
local error, next, pcall, select, tostring, type, unpack, xpcall =
      error, next, pcall, select, tostring, type, unpack, xpcall
local concat = table.concat
local globals = _G

-- A line of the traceback, as Lua's own traceback writes it; the callback's
-- level is named by the global the engine called it by.
local function describe(info, callback_name)
  local line = "\n\t" .. info.short_src .. ":"
  if info.currentline > 0 then line = line .. info.currentline .. ":" end
  if callback_name and info.what ~= "main" then
    return line .. " in function '" .. callback_name .. "'"
  elseif info.namewhat ~= "" then
    return line .. " in function '" .. info.name .. "'"
  elseif info.what == "main" then
    return line .. " in main chunk"
  elseif info.what == "C" or info.what == "tail" then
    return line .. " ?"
  end
  return line .. " in function <" .. info.short_src .. ":" .. info.linedefined .. ">"
end

-- What the engine calls, for a game that keeps its globals in a table of its
-- own behind _G's metamethods, where walking _G does not find them; a guard
-- may raise on the read.
local callback_names = {"UI_Loop", "render", "UI_Key", "gcstep", "fuckshit", "de_fuckshit"}
local function read_global(name) return globals[name] end

local function global_name(value)
  for name, global in next, globals do
    if global == value then return name end
  end
  for i = 1, #callback_names do
    local ok, global = pcall(read_global, callback_names[i])
    if ok and global == value then return callback_names[i] end
  end
end

local wrap

-- The error's message, unchanged, then the levels from the error down to the
-- callback; the levels of this file's own calling stay out. An error that is
-- not a string is passed on as it is.
local function add_traceback(message)
  if type(message) ~= "string" and type(message) ~= "number" then return message end
  -- Level 1 is this handler; below the callback come the runner, xpcall and wrap.
  local bottom = 2
  while debug_getinfo(bottom, "f") and debug_getinfo(bottom, "f").func ~= wrap do
    bottom = bottom + 1
  end
  if not debug_getinfo(bottom, "f") then return debug_traceback(message, 2) end
  local _, callback = debug_getlocal(bottom, 1)
  local last = bottom - 3
  -- A deep recursion shows its first 12 levels and its last 10.
  local cut = last - 1 > 22
  local lines = {tostring(message), "\nstack traceback:"}
  for level = 2, last do
    if not cut or level < 14 or level > last - 10 then
      local info = debug_getinfo(level, "nSlf")
      local name = info.func == callback and global_name(callback) or nil
      lines[#lines + 1] = describe(info, name)
    elseif level == 14 then
      lines[#lines + 1] = "\n\t..."
    end
  end
  return concat(lines)
end

local function pass_on(ok, ...)
  if ok then return ... end
  error((...), 0)
end

wrap = function(callback, ...)
  local count, arguments = select("#", ...), {...}
  return pass_on(xpcall(function() return callback(unpack(arguments, 1, count)) end,
                        add_traceback))
end
generic_wrap = wrap

-- Callbacks a game need not write; its stage script replaces what it defines.
function UI_Loop(ms) end
function render() end
function UI_Key(name, typed, kind) end
function gcstep() collectgarbage("step") end
function fuckshit() return nil end
function de_fuckshit(token) end
