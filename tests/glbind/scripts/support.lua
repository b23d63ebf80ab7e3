-- Checks for the Lua tests of `gl`. A failed check is reported with the
-- script line it was made on and counted; the host fails the test when any
-- check failed.
failures = 0

local this_file = debug.getinfo(1, "S").source

-- The first caller outside this file.
local function where()
  for level = 3, 20 do
    local info = debug.getinfo(level, "Sl")
    if not info then break end
    if info.source ~= this_file then return info.short_src .. ":" .. info.currentline end
  end
  return "?"
end

local function show(v)
  if type(v) ~= "table" then return type(v) == "string" and string.format("%q", v) or tostring(v) end
  local parts = {}
  for i = 1, #v do parts[#parts + 1] = show(v[i]) end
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

local function check_raises(what, text, f, ...)
  local ok, msg = pcall(f, ...)
  if ok then
    fail(what, "no error raised")
  elseif type(msg) ~= "string" or msg:sub(-#text) ~= text then
    fail(what, "raised " .. show(msg))
  end
end

-- raises(text, f, ...): f(...) must raise an error whose message ends with text.
function raises(text, f, ...) check_raises(text, text, f, ...) end

-- The two error texts of a `gl` function, by its Lua name.
function arg_error(name) return "incorrect argument to function 'gl." .. name .. "'" end
function string_error(name) return "incorrect string argument to function 'gl." .. name .. "'" end

-- A table of failing calls: {name, "arg" or "string", arguments...}; the
-- error names the function itself (TexImage2D names itself TexImage).
function expect_errors(rows)
  for _, row in ipairs(rows) do
    local name, kind = row[1], row[2]
    local shown = row.as or name
    local text = kind == "arg" and arg_error(shown) or string_error(shown)
    check_raises(name .. " " .. show({ unpack(row, 3, row.n or #row) }), text, gl[name],
                 unpack(row, 3, row.n or #row))
  end
end

-- no_gl_error(what): GL has no pending error (read from GL directly).
function no_gl_error(what) eq(raw.error(), "NO_ERROR", what) end

-- gl_error(name, what): GL's pending error is `name`.
function gl_error(name, what) eq(raw.error(), name, what) end

-- flat_view(w, h [, right, top]): draws flat into the viewport (0, 0, w, h),
-- x from 0 to right and y from 0 to top (w and h when not given), with no
-- model transform.
function flat_view(w, h, right, top)
  gl.Viewport(0, 0, w, h)
  gl.MatrixMode("PROJECTION")
  gl.LoadIdentity()
  gl.Ortho(0, right or w, 0, top or h, -1, 1)
  gl.MatrixMode("MODELVIEW")
  gl.LoadIdentity()
end
