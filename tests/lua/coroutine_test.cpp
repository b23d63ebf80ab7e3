// The coroutine layer: yields across every C boundary, errors on the right
// stack, and C stacks that go away with their coroutines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lua_state.h"
#include "script-language/cstack.h"
#include "script_files.h"

namespace {

// Each program, scripts/<folder>/<case>.lua, resumes its coroutine to the
// end and prints what it saw: <case>.out.
const ScriptCase kYields[] = {
    "across_pcall",
    "across_xpcall_handler",
    "across_index_and_newindex",
    "across_arith_compare_concat_call",
    "across_for_in_iterator",
    "across_table_sort_comparator",
    "across_gsub_callback",
    "across_nested_coroutines",
    "status_and_running",
    "values_pass_both_ways",
    "generator_style_wrap",
};

// Errors: where they surface and with which text.
const ScriptCase kErrors[] = {
    "error_inside_yielded_across_pcall",
    "error_after_yield_ends_coroutine",
    "wrap_adds_position",
    "resume_running_and_dead",
    "resume_normal",
    "yield_outside_coroutine",
    "create_needs_lua_function",
    "error_in_nested_coroutine_stays_there",
    "stack_overflow_in_coroutine_is_an_error",
};

// Each suite is parameterised by a ScriptCase; GetParam().name selects the script run by one
// instance.
class Yields : public ::testing::TestWithParam<ScriptCase> {};
class Errors : public ::testing::TestWithParam<ScriptCase> {};

// Each case runs on C stacks of the coroutines' own, and again on shared
// stacks, where coroutines displace each other's frames.
void ExpectOnOwnAndSharedStacks(const std::string& folder, const std::string& name) {
  // The program and its expected output come from the matching <name>.lua and <name>.out under the
  // folder.
  std::string chunk = ReadProgram(folder + "/" + name + ".lua");
  std::string expected = ReadText(folder + "/" + name + ".out");
  {
    // The block destroys this state before the second one is made, so the two runs share no Lua
    // state and the name s can be used again.
    TestState s;
    EXPECT_EQ(s.Run(chunk), expected) << "own stacks";
  }
  TestState s;
  // This is called before Run, so the whole chunk runs on the shared-stack arrangement.
  TakeOwnStacks(s);
  EXPECT_EQ(s.Run(chunk), expected) << "shared stacks";
}

TEST_P(Yields, Run) { ExpectOnOwnAndSharedStacks("yields", GetParam().name); }

TEST_P(Errors, Run) { ExpectOnOwnAndSharedStacks("errors", GetParam().name); }

// Instances are named after their scripts, so a failure reads as, for example,
// Coroutine/Yields.Run/across_pcall.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Coroutine, Yields, ::testing::ValuesIn(kYields), CaseName);
INSTANTIATE_TEST_SUITE_P(Coroutine, Errors, ::testing::ValuesIn(kErrors), CaseName);

TEST(CoroutineDepth, DeepLuaRecursionThenYield) {
  TestState s;
  // The recursion is not a tail call because of the + 1, so 15000 Lua frames are live at the
  // yield. co(0) makes the yield return 0, and each of the 15000 returns adds 1, printing 15000.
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
  // Each form recurses until one of Lua's nesting limits raises an error inside the coroutine.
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
    // An error inside the coroutine comes back from resume as false and its message instead of
    // stopping the chunk. The loadstring form instead returns true and the compiler's message,
    // which select(2, ...) takes from loadstring's nil, message result.
    std::string chunk = std::string("local co = coroutine.create(function() ") + form +
                        " end)\n"
                        "local ok, e = coroutine.resume(co) print(ok, e)";
    std::string out = s.Run(chunk);
    // Any of Lua's own limit messages passes; what must not happen is a crash on the guard page.
    EXPECT_TRUE(out.find("C stack overflow") != std::string::npos ||
                out.find("stack overflow") != std::string::npos ||
                out.find("chunk has too many syntax levels") != std::string::npos)
        << form << "\n" << out;
  }
}

TEST(CoroutineStacks, ThousandsLiveThenAllFinish) {
  // Counts are taken relative to this baseline, so stacks still live from elsewhere in the process
  // do not affect them.
  size_t before = lcs_livestacks();
  TestState s;
  EXPECT_EQ(s.Run("cos = {}\n"
                  "for i = 1, 2000 do cos[i] = coroutine.create(function(x)\n"
                  "  local ok, v = pcall(function() return coroutine.yield(x) + coroutine.yield() end)\n"
                  "  return v end) end\n"
                  "for i = 1, #cos do assert(select(2, coroutine.resume(cos[i], i)) == i) end\n"
                  "print(#cos)"),
            "2000\n");
  // Each of the 2000 coroutines is suspended inside pcall and holds one C stack.
  EXPECT_EQ(lcs_livestacks(), before + 2000);
  // The second resume feeds i to the first yield and the third feeds 1 to the second, so each
  // returns i + 1. The sum over 1..2000 is 2001000 + 2000 = 2003000.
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
  // After the first resume the coroutine is suspended and holds one stack.
  s.Run("co = coroutine.create(function() coroutine.yield() error('x') end) coroutine.resume(co)");
  EXPECT_EQ(lcs_livestacks(), before + 1);
  // Resuming runs into error('x'), which ends the coroutine and frees its stack without any
  // collection.
  s.Run("coroutine.resume(co)");
  EXPECT_EQ(lcs_livestacks(), before);
}

TEST(CoroutineStacks, CollectedSuspendedCoroutinesFreeTheirStacks) {
  size_t before = lcs_livestacks();
  TestState s;
  // Every tenth coroutine also goes into held, which keeps 100 of the 1000 reachable.
  s.Run("all, held = {}, {}\n"
        "for i = 1, 1000 do local co co = coroutine.create(function()\n"
        "  local self = co  -- a cycle through the coroutine itself\n"
        "  pcall(function() coroutine.yield() end) end)\n"
        "  coroutine.resume(co) all[i] = co if i % 10 == 0 then held[#held + 1] = co end end");
  EXPECT_EQ(lcs_livestacks(), before + 1000);
  // Once all is dropped, only the 100 in held are reachable; a coroutine's reference to itself
  // does not keep it alive.
  s.Run("all = nil collectgarbage('collect') collectgarbage('collect')");
  EXPECT_EQ(lcs_livestacks(), before + 100);
  s.Run("held = nil collectgarbage('collect') collectgarbage('collect')");
  EXPECT_EQ(lcs_livestacks(), before);
}

TEST(CoroutineStacks, ClosingTheStateFreesSuspendedStacks) {
  size_t before = lcs_livestacks();
  {
    // The state closes at the end of this block while all 50 coroutines are still suspended.
    TestState s;
    s.Run("cos = {} for i = 1, 50 do cos[i] = coroutine.wrap(function() coroutine.yield() end)\n"
          "cos[i]() end");
    EXPECT_EQ(lcs_livestacks(), before + 50);
  }
  EXPECT_EQ(lcs_livestacks(), before);
}

// A C function that calls back into Lua, and one that throws.
int CallBack(lua_State* L) {
  // The function passed as argument 1 is called with 20, and its result plus 1 is returned. In the
  // test below, the callee yields 20 out. co(5) then makes the yield return 5, doubled to 10, and
  // CallBack returns 11.
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 20);
  lua_call(L, 1, 1);
  lua_pushinteger(L, lua_tointeger(L, -1) + 1);
  return 1;
}

// The C++ exception leaves the coroutine through the layer, which reports it to the resumer as an
// error message.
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
  // The coroutine ended by the exception has given its stack back as well.
  EXPECT_EQ(lcs_livestacks(), before);
  // The resumer's state goes on working.
  EXPECT_EQ(s.Run("print(1 + 1)"), "2\n");
}

TEST(CoroutineBoundaries, StatesOpenedWithBaseOnlyGetTheLayerThroughLcsOpen) {
  // A bare state with no TestState wrapper: only base is opened, through lua_call as Lua 5.1
  // requires.
  lua_State* L = luaL_newstate();
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  // After lcs_open, yielding from an __index metamethod works, which plain base coroutines refuse.
  lcs_open(L);
  // luaL_dostring returns nonzero on error and leaves the message on top of the stack, which the
  // failure output prints.
  ASSERT_EQ(luaL_dostring(L, "local t = setmetatable({}, {__index = function() "
                             "return coroutine.yield(1) end})\n"
                             "local co = coroutine.wrap(function() return t.x end)\n"
                             "assert(co() == 1) assert(co(2) == 2)"),
            0)
      << lua_tostring(L, -1);
  // The state is closed by hand because nothing else owns it.
  lua_close(L);
}

}  // namespace
