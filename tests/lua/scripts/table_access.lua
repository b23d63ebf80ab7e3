-- Table reads and writes that take the interpreter loop's shortcut and those that must not.
local function show(...) io.write(table.concat({...}, ' '), '\n') end
local function try(f) local ok, e = pcall(f) return ok and 'ok' or e end

local t = {a = 1, [1] = 'one', [2.5] = 'two and a half', [-3] = 'minus three',
           [2^31] = 'big', [true] = 'yes', f = function(self, x) return x * 2 end}
local k = 'a'
show(t.a, t[k], t[1], t[1.0], t[2.5], t[-3], t[2^31], t[true], tostring(t.missing))
show(tostring(t[nil]), tostring(t[0/0]), tostring(t[t]), t:f(21))

-- __index only for what the table lacks; a key set back to nil is lacking
local calls = 0
local base = {inherited = 'from base', shadowed = 'base'}
local obj = setmetatable({shadowed = 'own', gone = 'here'},
                         {__index = function(_, key) calls = calls + 1 return base[key] end})
obj.gone = nil
show(obj.shadowed, obj.inherited, tostring(obj.gone), tostring(obj.nothing), calls)

-- a chain of __index tables, and a method found through it
local A = {} A.__index = A
function A.new(v) return setmetatable({v = v}, A) end
function A:get() return self.v end
local B = setmetatable({}, {__index = A}) B.__index = B
function B:twice() return self:get() * 2 end
local b = setmetatable({v = 4}, B)
show(b:get(), b:twice(), tostring(b.none), A.new(7):get())

-- reads of other types through their metatables
show(('abc'):upper(), ('x'):rep(3), #'four')

-- globals: present, absent, and absent with an environment that inherits
gvalue = 'global'
show(gvalue, tostring(gabsent))
local function inherit() return gvalue .. ' ' .. tostring(child_only) .. ' ' .. tostring(nowhere) end
setfenv(inherit, setmetatable({child_only = 'child'}, {__index = _G}))
show(inherit())

-- writes: over a present key in place, __newindex only for absent keys
-- (a key set to nil is absent again), and a metatable's new __index is seen
local log = {}
local w = setmetatable({here = 1}, {__newindex = function(tb, key, v) log[#log + 1] = key rawset(tb, key, v) end})
w.here = 2 w.fresh = 3 w.fresh = 4 w.here = nil w.here = 5 w[1] = 'a' w[1] = 'b'
show(w.here, w.fresh, w[1], table.concat(log, ','))
local mt = {__index = function() return 'first' end}
local m = setmetatable({}, mt)
local before = m.x
mt.__index = function() return 'second' end
show(before, m.x)
gvalue = 'changed'
show(gvalue, try(function() t[nil] = 1 end), try(function() t[0/0] = 1 end))

-- errors name what was indexed, as before
local n = nil
show(try(function() return n.x end))
show(try(function() return t.missing.x end))
show(try(function() return gabsent.x end))
show(try(function() return t:missing() end))
show(try(function() local s = 5 return s.x end))
