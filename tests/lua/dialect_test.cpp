// The continue statement: programs with their exact output or compile error.
#include <gtest/gtest.h>

#include "lua_run.h"

namespace {

struct Case {
  const char* name;
  const char* program;
  const char* expected;  // output of a run, or the compile error without prefix
  bool compile_error;
};

const Case kCases[] = {
    {"numeric_for_skips_rest_of_pass",
     "for i = 1, 3 do if i == 2 then continue end io.write(i, ' ') end print()",
     "1 3 \n", false},
    {"numeric_for_steps_after_continue",
     "for i = 10, 1, -3 do if i == 7 then continue end io.write(i, ' ') end print()",
     "10 4 1 \n", false},
    {"while_of_only_continue_retests_condition",
     "local n = 0\n"
     "local function more() n = n + 1 return n <= 3 end\n"
     "while more() do continue end\n"
     "print(n)",
     "4\n", false},
    {"while_continue",
     "local n = 0 while n < 5 do n = n + 1 if n % 2 == 0 then continue end io.write(n, ' ') end "
     "print()",
     "1 3 5 \n", false},
    {"generic_for_visits_every_key_once",
     "local t = {a = 1, b = 2, c = 3, d = 4} local seen, sum = 0, 0\n"
     "for k, v in pairs(t) do seen = seen + 1 if v % 2 == 0 then continue end sum = sum + v end\n"
     "print(seen, sum)",
     "4\t4\n", false},
    {"continue_inside_if_and_do",
     "for i = 1, 4 do\n"
     "  do if i == 2 then continue end end\n"
     "  if i > 2 then do if i == 3 then continue end end end\n"
     "  io.write(i, ' ')\n"
     "end print()",
     "1 4 \n", false},
    {"nested_loops_continue_innermost",
     "for i = 1, 2 do\n"
     "  for j = 1, 3 do if j == 2 then continue end io.write(i, j, ' ') end\n"
     "  local k = 0 while k < 2 do k = k + 1 if i == 1 then continue end io.write('w', k, ' ') end\n"
     "  io.write('| ')\n"
     "end print()",
     "11 13 | 21 23 w1 w2 | \n", false},
    {"continue_and_break_together",
     "for i = 1, 10 do if i % 2 == 1 then continue end if i > 6 then break end io.write(i, ' ') end "
     "print()",
     "2 4 6 \n", false},
    {"repeat_continue_reaches_condition",
     "local i = 0 repeat i = i + 1 if i < 3 then continue end io.write(i, ' ') until i >= 4 print()",
     "3 4 \n", false},
    {"repeat_condition_reads_skipped_local_register",
     // Pass 2 continues before b is declared: the condition sees pass 1's b.
     "local i = 0\n"
     "repeat\n"
     "  i = i + 1\n"
     "  local a = (i == 2)\n"
     "  if a then continue end\n"
     "  local b = i * 10\n"
     "  io.write(tostring(b), ' ')\n"
     "until b == 10 and i == 2 or i > 5\n"
     "print(i)",
     "10 2\n", false},
    {"repeat_skipped_local_is_nil_when_register_unused",
     "local function f()\n"
     "  repeat\n"
     "    if true then continue end\n"
     "    local b = 1\n"
     "  until b == nil\n"
     "  return 'ended'\n"
     "end\n"
     "print(f())",
     "ended\n", false},
    {"closure_keeps_values_of_its_pass",
     "local fs = {}\n"
     "for i = 1, 3 do local x = i * 10 fs[i] = function() return x end\n"
     "  if i ~= 3 then continue end x = x + 1 end\n"
     "print(fs[1](), fs[2](), fs[3]())",
     "10\t20\t31\n", false},
    {"while_closure_gets_fresh_locals_each_pass",
     "local fs, i = {}, 0\n"
     "while i < 3 do i = i + 1 local x = i\n"
     "  fs[i] = function() x = x + 100 return x end\n"
     "  if i ~= 3 then continue end x = x * 2 end\n"
     "print(fs[1](), fs[2](), fs[3](), fs[1]())",
     "101\t102\t106\t201\n", false},
    {"repeat_closure_with_continue",
     "local fs, i = {}, 0\n"
     "repeat i = i + 1 local x = i fs[i] = function() return x end\n"
     "  if i < 3 then continue end x = -x until i >= 3\n"
     "print(fs[1](), fs[2](), fs[3]())",
     "1\t2\t-3\n", false},
    {"generic_for_closure_with_continue",
     "local fs = {}\n"
     "for _, v in ipairs({5, 6, 7}) do local y = v fs[#fs + 1] = function() return y end\n"
     "  if v < 7 then continue end y = 0 end\n"
     "print(fs[1](), fs[2](), fs[3]())",
     "5\t6\t0\n", false},
    {"continue_semicolon_end",
     "for i = 1, 2 do continue; end print('ok')", "ok\n", false},
    {"bracket_key_continue",
     "local t = {['continue'] = 5} t['continue'] = t['continue'] + 1 print(t['continue'])",
     "6\n", false},
    {"loadstring_goes_through_dialect",
     "local f = assert(loadstring('local s = 0 for i = 1, 4 do if i == 3 then continue end "
     "s = s + i end return s')) print(f())",
     "7\n", false},

    // Compile errors.
    {"continue_in_main_chunk", "continue", "t.lua:1: no loop to continue near '<eof>'", true},
    {"continue_in_main_chunk_before_end", "do continue end",
     "t.lua:1: no loop to continue near 'end'", true},
    {"continue_in_function_inside_loop",
     "for i = 1, 2 do\n  local f = function() continue end\nend",
     "t.lua:2: no loop to continue near 'end'", true},
    {"statement_after_continue_same_line", "for i = 1, 2 do continue print(i) end",
     "t.lua:1: 'end' expected near 'print'", true},
    {"statement_after_continue_other_line", "while true do\n  continue\n  x = 1\nend",
     "t.lua:3: 'end' expected (to close 'while' at line 1) near 'x'", true},
    {"statement_after_continue_in_repeat", "repeat\n  continue\n  x = 1\nuntil true",
     "t.lua:3: 'until' expected (to close 'repeat' at line 1) near 'x'", true},
    {"local_named_continue", "local continue = 1",
     "t.lua:1: '<name>' expected near 'continue'", true},
    {"field_named_continue", "local t = {} t.continue = 1",
     "t.lua:1: '<name>' expected near 'continue'", true},
    {"method_named_continue", "local t = {} t:continue()",
     "t.lua:1: '<name>' expected near 'continue'", true},
    {"parameter_named_continue", "local function f(continue) end",
     "t.lua:1: <name> or '...' expected near 'continue'", true},
    {"function_named_continue", "function continue() end",
     "t.lua:1: '<name>' expected near 'continue'", true},
    {"short_key_continue", "local t = {continue = 1}",
     "t.lua:1: unexpected symbol near 'continue'", true},
    {"global_named_continue_in_loop", "for i = 1, 2 do continue = 1 end",
     "t.lua:1: 'end' expected near '='", true},
    {"break_unchanged", "break", "t.lua:1: no loop to break near '<eof>'", true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Dialect : public ::testing::TestWithParam<Case> {};

TEST_P(Dialect, RunsOrFailsExactly) {
  const Case& c = GetParam();
  LuaRun run = RunLua(c.program);
  if (c.compile_error) {
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, InterpreterPrefix() + c.expected + "\n");
  } else {
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Continue, Dialect, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every reserved word and symbol token must print with its own text: a code
// that is off by one against luaX_tokens names the neighbouring token.
TEST(DialectTokens, ErrorMessagesNameEachToken) {
  LuaRun run = RunLua(R"LUA(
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
)LUA");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "c:1: '<name>' expected near '='\ndone\n");
}

}  // namespace
