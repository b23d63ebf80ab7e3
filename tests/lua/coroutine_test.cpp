// The coroutine layer: yields across every C boundary, errors on the right
// stack, and C stacks that go away with their coroutines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lua_state.h"
#include "script-language/cstack.h"

namespace {

struct Case {
  const char* name;
  const char* chunk;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each program resumes its coroutine to the end and prints what it saw.
const Case kYields[] = {
    {"across_pcall",
     "local co = coroutine.create(function(a)\n"
     "  local ok, v = pcall(function() return coroutine.yield(a + 1) * 2 end)\n"
     "  return ok, v end)\n"
     "print(coroutine.resume(co, 1)) print(coroutine.resume(co, 10))",
     "true\t2\ntrue\ttrue\t20\n"},
    {"across_xpcall_handler",
     "local co = coroutine.create(function()\n"
     "  return xpcall(function() error('e') end,\n"
     "                function(m) return coroutine.yield('in handler') .. m end) end)\n"
     "print(coroutine.resume(co)) print(coroutine.resume(co, 'got '))",
     "true\tin handler\ntrue\tfalse\tgot chunk:2: e\n"},
    {"across_index_and_newindex",
     "local log = {}\n"
     "local t = setmetatable({}, {__index = function(_, k) return coroutine.yield('get ' .. k) end,\n"
     "  __newindex = function(_, k, v) log[#log + 1] = coroutine.yield('set ' .. k) .. v end})\n"
     "local co = coroutine.wrap(function() t.x = 5 return t.y, log[1] end)\n"
     "print(co()) print(co('ok')) print(co(7))",
     "set x\nget y\n7\tok5\n"},
    {"across_arith_compare_concat_call",
     "local mt = {}\n"
     "mt.__add = function(a, b) return coroutine.yield('add') end\n"
     "mt.__lt = function(a, b) return coroutine.yield('lt') end\n"
     "mt.__concat = function(a, b) return coroutine.yield('concat') end\n"
     "mt.__call = function(self, x) return coroutine.yield('call') + x end\n"
     "mt.__eq = function(a, b) return coroutine.yield('eq') end\n"
     "local a, b = setmetatable({}, mt), setmetatable({}, mt)\n"
     "local co = coroutine.wrap(function() return a + b, a < b, a .. 'x', a(1), a == b end)\n"
     "print(co()) print(co(3)) print(co(true)) print(co('s')) print(co(40)) print(co(false))",
     "add\nlt\nconcat\ncall\neq\n3\ttrue\ts\t41\tfalse\n"},
    {"across_for_in_iterator",
     "local function iter(_, i) if i < 3 then return coroutine.yield(i) end end\n"
     "local co = coroutine.wrap(function() local s = '' for v in iter, nil, 0 do s = s .. v end "
     "return 'end ' .. s end)\n"
     "print(co()) print(co(1)) print(co(2)) print(co(3))",
     "0\n1\n2\nend 123\n"},
    {"across_table_sort_comparator",
     "local n = 0\n"
     "local co = coroutine.wrap(function()\n"
     "  local t = {5, 2, 8, 1, 9, 3}\n"
     "  table.sort(t, function(a, b) n = n + 1 coroutine.yield() return a < b end)\n"
     "  return table.concat(t, ',') end)\n"
     "local r repeat r = co() until r\n"
     "print(r, n > 0)",
     "1,2,3,5,8,9\ttrue\n"},
    {"across_gsub_callback",
     "local co = coroutine.wrap(function()\n"
     "  return (string.gsub('a-b', '%a', function(c) return coroutine.yield(c) end)) end)\n"
     "print(co()) print(co('X')) print(co('Y'))",
     "a\nb\nX-Y\n"},
    {"across_nested_coroutines",
     "local inner = coroutine.wrap(function() coroutine.yield('i1') return 'i2' end)\n"
     "local outer = coroutine.wrap(function()\n"
     "  local ok, v = pcall(function() local x = inner() coroutine.yield('o:' .. x) return inner() end)\n"
     "  return 'o:' .. v end)\n"
     "print(outer()) print(outer())",
     "o:i1\no:i2\n"},
    {"status_and_running",
     "local co\n"
     "co = coroutine.create(function() print(coroutine.status(co), coroutine.running() == co)\n"
     "  local other = coroutine.create(function() print(coroutine.status(co)) end)\n"
     "  coroutine.resume(other) coroutine.yield() end)\n"
     "print(coroutine.status(co)) coroutine.resume(co) print(coroutine.status(co))\n"
     "coroutine.resume(co) print(coroutine.status(co), coroutine.running())",
     "suspended\nrunning\ttrue\nnormal\nsuspended\ndead\tnil\n"},
    {"values_pass_both_ways",
     "local co = coroutine.create(function(...) print(select('#', ...), ...)\n"
     "  print(coroutine.yield(1, nil, 3)) return end)\n"
     "print(coroutine.resume(co, 'a', nil)) print(coroutine.resume(co)) print(coroutine.resume(co))",
     "2\ta\tnil\ntrue\t1\tnil\t3\n\ntrue\nfalse\tcannot resume dead coroutine\n"},
    {"generator_style_wrap",
     "local function gen(n) return coroutine.wrap(function() for i = 1, n do coroutine.yield(i) end end) end\n"
     "local s = 0 for v in gen(100) do s = s + v end print(s)",
     "5050\n"},
};

// Errors: where they surface and with which text.
const Case kErrors[] = {
    {"error_inside_yielded_across_pcall",
     "local co = coroutine.create(function()\n"
     "  local ok, e = pcall(function() coroutine.yield('y') error('late') end)\n"
     "  coroutine.yield(e) return 'after' end)\n"
     "print(coroutine.resume(co)) print(coroutine.resume(co)) print(coroutine.resume(co))",
     "true\ty\ntrue\tchunk:2: late\ntrue\tafter\n"},
    {"error_after_yield_ends_coroutine",
     "local co = coroutine.create(function() coroutine.yield() error({code = 7}) end)\n"
     "coroutine.resume(co) local ok, e = coroutine.resume(co) print(ok, e.code, coroutine.status(co))",
     "false\t7\tdead\n"},
    {"wrap_adds_position",
     "local w = coroutine.wrap(function() error('bad') end)\n"
     "print(pcall(function() return w() end))",
     "false\tchunk:2: chunk:1: bad\n"},
    {"resume_running_and_dead",
     "local co co = coroutine.create(function() return coroutine.resume(co) end)\n"
     "print(coroutine.resume(co)) print(coroutine.resume(co))",
     "true\tfalse\tcannot resume running coroutine\nfalse\tcannot resume dead coroutine\n"},
    {"resume_normal",
     "local outer outer = coroutine.create(function()\n"
     "  return coroutine.resume(coroutine.create(function() return coroutine.resume(outer) end)) end)\n"
     "print(coroutine.resume(outer))",
     "true\ttrue\tfalse\tcannot resume normal coroutine\n"},
    {"yield_outside_coroutine", "print(pcall(coroutine.yield, 1))",
     "false\tattempt to yield from outside a coroutine\n"},
    {"create_needs_lua_function",
     "print(pcall(coroutine.create, print)) print(pcall(coroutine.resume, 1))",
     "false\tbad argument #1 to '?' (Lua function expected)\n"
     "false\tbad argument #1 to '?' (coroutine expected)\n"},
    {"error_in_nested_coroutine_stays_there",
     "local inner = coroutine.create(function() coroutine.yield() error('in') end)\n"
     "local outer = coroutine.wrap(function() coroutine.resume(inner) coroutine.yield()\n"
     "  return coroutine.resume(inner) end)\n"
     "outer() print(outer())",
     "false\tchunk:1: in\n"},
    {"stack_overflow_in_coroutine_is_an_error",
     "local co = coroutine.create(function() local function f() return 1 + f() end return f() end)\n"
     "local ok, e = coroutine.resume(co) print(ok, (string.find(e, 'stack overflow', 1, true)) ~= nil)",
     "false\ttrue\n"},
};

class Yields : public ::testing::TestWithParam<Case> {};
class Errors : public ::testing::TestWithParam<Case> {};

// Each case runs on C stacks of the coroutines' own, and again on shared
// stacks, where coroutines displace each other's frames.
void ExpectOnOwnAndSharedStacks(const Case& c) {
  {
    TestState s;
    EXPECT_EQ(s.Run(c.chunk), c.expected) << "own stacks";
  }
  TestState s;
  TakeOwnStacks(s);
  EXPECT_EQ(s.Run(c.chunk), c.expected) << "shared stacks";
}

TEST_P(Yields, Run) { ExpectOnOwnAndSharedStacks(GetParam()); }

TEST_P(Errors, Run) { ExpectOnOwnAndSharedStacks(GetParam()); }

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Coroutine, Yields, ::testing::ValuesIn(kYields), CaseName);
INSTANTIATE_TEST_SUITE_P(Coroutine, Errors, ::testing::ValuesIn(kErrors), CaseName);

TEST(CoroutineDepth, DeepLuaRecursionThenYield) {
  TestState s;
  EXPECT_EQ(s.Run("local function down(n) if n == 0 then return coroutine.yield('bottom') end\n"
                  "  return down(n - 1) + 1 end\n"
                  "local co = coroutine.wrap(function() return down(15000) end)\n"
                  "print(co()) print(co(0))"),
            "bottom\n15000\n");
}

// The deepest C nesting Lua permits must fit the coroutine's stack: each
// form hits Lua's own limit and gives its error, never the guard page.
TEST(CoroutineDepth, CNestingToLuasLimitFitsTheStack) {
  TestState s;
  const char* forms[] = {
      // pcall inside pcall
      "local function f() return select(2, pcall(f)) end return f()",
      // metamethod recursion
      "local t t = setmetatable({}, {__index = function(_, k) return t[k] end}) return t.x",
      // gsub callbacks, each level holding a string buffer
      "local function f(s) return (string.gsub('x', 'x', f)) end return f()",
      // sort comparators nesting sorts
      "local function f() table.sort({2, 1}, function(a, b) f() return a < b end) end f()",
      // compiling deeply nested source
      "return select(2, loadstring('return ' .. string.rep('(', 400) .. '1' .. string.rep(')', 400)))",
  };
  for (const char* form : forms) {
    std::string chunk = std::string("local co = coroutine.create(function() ") + form +
                        " end)\n"
                        "local ok, e = coroutine.resume(co) print(ok, e)";
    std::string out = s.Run(chunk);
    EXPECT_TRUE(out.find("C stack overflow") != std::string::npos ||
                out.find("stack overflow") != std::string::npos ||
                out.find("chunk has too many syntax levels") != std::string::npos)
        << form << "\n" << out;
  }
}

TEST(CoroutineStacks, ThousandsLiveThenAllFinish) {
  size_t before = lcs_livestacks();
  TestState s;
  EXPECT_EQ(s.Run("cos = {}\n"
                  "for i = 1, 2000 do cos[i] = coroutine.create(function(x)\n"
                  "  local ok, v = pcall(function() return coroutine.yield(x) + coroutine.yield() end)\n"
                  "  return v end) end\n"
                  "for i = 1, #cos do assert(select(2, coroutine.resume(cos[i], i)) == i) end\n"
                  "print(#cos)"),
            "2000\n");
  EXPECT_EQ(lcs_livestacks(), before + 2000);
  EXPECT_EQ(s.Run("local sum = 0\n"
                  "for i = 1, #cos do coroutine.resume(cos[i], i) end\n"
                  "for i = 1, #cos do sum = sum + select(2, coroutine.resume(cos[i], 1)) end\n"
                  "print(sum)"),
            "2003000\n");
  // Finished coroutines give their stacks back at once.
  EXPECT_EQ(lcs_livestacks(), before);
}

TEST(CoroutineStacks, ErrorFreesStack) {
  size_t before = lcs_livestacks();
  TestState s;
  s.Run("co = coroutine.create(function() coroutine.yield() error('x') end) coroutine.resume(co)");
  EXPECT_EQ(lcs_livestacks(), before + 1);
  s.Run("coroutine.resume(co)");
  EXPECT_EQ(lcs_livestacks(), before);
}

TEST(CoroutineStacks, CollectedSuspendedCoroutinesFreeTheirStacks) {
  size_t before = lcs_livestacks();
  TestState s;
  s.Run("all, held = {}, {}\n"
        "for i = 1, 1000 do local co co = coroutine.create(function()\n"
        "  local self = co  -- a cycle through the coroutine itself\n"
        "  pcall(function() coroutine.yield() end) end)\n"
        "  coroutine.resume(co) all[i] = co if i % 10 == 0 then held[#held + 1] = co end end");
  EXPECT_EQ(lcs_livestacks(), before + 1000);
  s.Run("all = nil collectgarbage('collect') collectgarbage('collect')");
  EXPECT_EQ(lcs_livestacks(), before + 100);
  s.Run("held = nil collectgarbage('collect') collectgarbage('collect')");
  EXPECT_EQ(lcs_livestacks(), before);
}

TEST(CoroutineStacks, ClosingTheStateFreesSuspendedStacks) {
  size_t before = lcs_livestacks();
  {
    TestState s;
    s.Run("cos = {} for i = 1, 50 do cos[i] = coroutine.wrap(function() coroutine.yield() end)\n"
          "cos[i]() end");
    EXPECT_EQ(lcs_livestacks(), before + 50);
  }
  EXPECT_EQ(lcs_livestacks(), before);
}

// A C function that calls back into Lua, and one that throws.
int CallBack(lua_State* L) {
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 20);
  lua_call(L, 1, 1);
  lua_pushinteger(L, lua_tointeger(L, -1) + 1);
  return 1;
}

int Throw(lua_State*) { throw std::runtime_error("thrown"); }

TEST(CoroutineBoundaries, YieldInsideCallFromC) {
  TestState s;
  lua_register(s.L(), "callback", CallBack);
  EXPECT_EQ(s.Run("local co = coroutine.wrap(function()\n"
                  "  return callback(function(x) return coroutine.yield(x) * 2 end) end)\n"
                  "print(co()) print(co(5))"),
            "20\n11\n");
}

TEST(CoroutineBoundaries, CppExceptionEndsTheCoroutineOnly) {
  size_t before = lcs_livestacks();
  TestState s;
  lua_register(s.L(), "throw", Throw);
  EXPECT_EQ(s.Run("local co = coroutine.create(function() coroutine.yield(1) throw() end)\n"
                  "print(coroutine.resume(co)) print(coroutine.resume(co))\n"
                  "print(coroutine.status(co))"),
            "true\t1\nfalse\tC++ exception in coroutine: thrown\ndead\n");
  EXPECT_EQ(lcs_livestacks(), before);
  // The resumer's state goes on working.
  EXPECT_EQ(s.Run("print(1 + 1)"), "2\n");
}

TEST(CoroutineBoundaries, StatesOpenedWithBaseOnlyGetTheLayerThroughLcsOpen) {
  lua_State* L = luaL_newstate();
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  lcs_open(L);
  ASSERT_EQ(luaL_dostring(L, "local t = setmetatable({}, {__index = function() "
                             "return coroutine.yield(1) end})\n"
                             "local co = coroutine.wrap(function() return t.x end)\n"
                             "assert(co() == 1) assert(co(2) == 2)"),
            0)
      << lua_tostring(L, -1);
  lua_close(L);
}

}  // namespace
