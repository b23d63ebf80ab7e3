-- Checks shared by the gl test scripts; a script ends with done().
local failures = {}

local function show(v)
  if type(v) ~= "table" then return tostring(v) end
  local parts = {}
  for i = 1, #v do parts[i] = show(v[i]) end
  return "{" .. table.concat(parts, ", ") .. "}"
end

local function same(a, b, tolerance)
  if type(a) == "number" and type(b) == "number" then
    return a == b or math.abs(a - b) <= tolerance
  end
  if type(a) ~= "table" or type(b) ~= "table" then return a == b end
  if #a ~= #b then return false end
  for i = 1, #a do
    if not same(a[i], b[i], tolerance) then return false end
  end
  return true
end

local function fail(what, message)
  local info = debug.getinfo(3, "Sl") or {}
  local where = (info.short_src or "?") .. ":" .. tostring(info.currentline)
  failures[#failures + 1] = what .. ": " .. message .. " (" .. where .. ")"
end

-- expect(what, actual, expected [, tolerance]): values or tables of values.
function expect(what, actual, expected, tolerance)
  if not same(actual, expected, tolerance or 1e-6) then
    fail(what, "got " .. show(actual) .. ", expected " .. show(expected))
  end
end

-- All results of a call as a table.
function pack(...) return { n = select("#", ...), ... } end

-- raises(what, text, f, ...): f(...) fails with a message ending in text.
function raises(what, text, f, ...)
  local ok, message = pcall(f, ...)
  if ok then
    fail(what, "no error, expected '" .. text .. "'")
  elseif message:sub(-#text) ~= text then
    fail(what, "error '" .. tostring(message) .. "', expected '" .. text .. "'")
  end
end

function arg_error(name) return "incorrect argument to function 'gl." .. name .. "'" end
function string_error(name) return "incorrect string argument to function 'gl." .. name .. "'" end

-- A table of failing calls: {name, "arg" or "string", arguments...}; the
-- error names the function itself (TexImage2D names itself TexImage).
function expect_errors(rows)
  for _, row in ipairs(rows) do
    local name, kind = row[1], row[2]
    local shown = row.as or name
    local text = kind == "arg" and arg_error(shown) or string_error(shown)
    raises(name .. " " .. show({ unpack(row, 3, row.n or #row) }), text, gl[name],
           unpack(row, 3, row.n or #row))
  end
end

function expect_no_gl_error(what)
  expect(what .. " leaves no GL error", raw.error(), 0)
end

function done()
  if #failures > 0 then
    error(#failures .. " failed:\n  " .. table.concat(failures, "\n  "), 0)
  end
  print("ok")
end
