-- Every reserved word and symbol token in the parser's error messages.
local words = {"and", "break", "continue", "do", "else", "elseif", "end", "false", "for",
  "if", "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until",
  "while"}
local function err(src) return select(2, loadstring(src, "=c")) end
for _, w in ipairs(words) do
  local got = err("local " .. w .. " = 1")
  local want = "c:1: '<name>' expected near '" .. w .. "'"
  if got ~= want then print("word", w, got) end
end
-- "function" after local starts a local function.
print(err("local function = 1"))
local cases = {
  {"x = ..", "c:1: unexpected symbol near '..'"},
  {"function f() return ... end", "c:1: cannot use '...' outside a vararg function near '...'"},
  {"x == 1", "c:1: '=' expected near '=='"},
  {"x >= 1", "c:1: '=' expected near '>='"},
  {"x <= 1", "c:1: '=' expected near '<='"},
  {"x ~= 1", "c:1: '=' expected near '~='"},
  {"x = 1 2", "c:1: unexpected symbol near '2'"},
  {"x y", "c:1: '=' expected near 'y'"},
  {"local x = 'a' 'b'", "c:1: unexpected symbol near ''b''"},
  {"do end end", "c:1: '<eof>' expected near 'end'"},
  {"while x do", "c:1: 'end' expected near '<eof>'"},
  {"if x", "c:1: 'then' expected near '<eof>'"},
  {"repeat", "c:1: 'until' expected near '<eof>'"},
  {"for i = 1 do end", "c:1: ',' expected near 'do'"},
  {"for x y", "c:1: '=' or 'in' expected near 'y'"},
  {"for k, v of t do end", "c:1: 'in' expected near 'of'"},
  {"if x then else elseif", "c:1: 'end' expected near 'elseif'"},
  {"x = function", "c:1: '(' expected near '<eof>'"},
  {"return return", "c:1: unexpected symbol near 'return'"},
}
for _, c in ipairs(cases) do
  local got = err(c[1])
  if got ~= c[2] then print("case", c[1], got) end
end
print("done")
