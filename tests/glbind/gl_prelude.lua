-- Checks for the Lua tests of `gl`. A failed check is reported with its
-- line and counted; the runner fails the test when any check failed.
failures = 0

local function where()
  local info = debug.getinfo(4, "Sl")
  return (info and info.short_src or "?") .. ":" .. (info and info.currentline or 0)
end

local function show(v)
  if type(v) ~= "table" then return type(v) == "string" and string.format("%q", v) or tostring(v) end
  local parts = {}
  for i = 1, math.max(#v, 0) do parts[#parts + 1] = show(v[i]) end
  return "{" .. table.concat(parts, ", ") .. "}"
end

local function fail(what, text)
  failures = failures + 1
  io.stderr:write(where(), ": FAIL ", what or "", ": ", text, "\n")
end

local function same(a, b, eps)
  if type(a) == "number" and type(b) == "number" then
    return a == b or math.abs(a - b) <= (eps or 0)
  end
  if type(a) ~= "table" or type(b) ~= "table" then return a == b end
  for k, v in pairs(b) do if not same(a[k], v, eps) then return false end end
  for k in pairs(a) do if b[k] == nil then return false end end
  return true
end

-- eq(actual, expected, what [, eps]): tables compare entry by entry.
function eq(actual, expected, what, eps)
  if not same(actual, expected, eps) then
    fail(what, "got " .. show(actual) .. ", expected " .. show(expected))
  end
end

function near(actual, expected, what) eq(actual, expected, what, 1e-5) end

function truthy(v, what)
  if not v then fail(what, "expected true, got " .. show(v)) end
end

-- results(f, ...): every result of f(...) packed into a table with n.
function results(f, ...)
  return (function(...) return {n = select("#", ...), ...} end)(f(...))
end

-- raises(text, f, ...): f(...) must raise an error whose message ends with text.
function raises(text, f, ...)
  local ok, msg = pcall(f, ...)
  if ok then
    fail(text, "no error raised")
  elseif type(msg) ~= "string" or msg:sub(-#text) ~= text then
    fail(text, "raised " .. show(msg))
  end
end

-- The two error texts of a `gl` function, by its Lua name.
function arg_error(name) return "incorrect argument to function 'gl." .. name .. "'" end
function string_error(name) return "incorrect string argument to function 'gl." .. name .. "'" end

-- no_gl_error(what): GL has no pending error (read from GL directly).
function no_gl_error(what) eq(glraw.error(), "NO_ERROR", what) end

-- gl_error(name, what): GL's pending error is `name`.
function gl_error(name, what) eq(glraw.error(), name, what) end
