// The coroutine layer beside stock Lua 5.1 coroutines on the same core:
// what scripts can see of a coroutine (tracebacks, getinfo, nesting limits)
// must read the same; the extras follow their argument rules; the layer
// scales to tens of thousands of coroutines and works in several threads.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "lua_run.h"
#include "lua_state.h"
#include "script-language/cstack.h"
#include "script_files.h"

namespace {

// A state with base (stock coroutines or the layer's), string, table and
// debug libraries.
class Side : public TestState {
 public:
  explicit Side(bool layer)
      : TestState({luaopen_base, luaopen_string, luaopen_table, luaopen_debug}) {
    if (layer) lcs_open(L());
  }
};

// Each case, scripts/same_as_stock/<case>.lua, prints with show() (from
// scripts/show_coroutine.lua, run first) what a script can learn about a
// coroutine in one state.
const ScriptCase kShapes[] = {
    "fresh",
    "suspended_in_body",
    "suspended_in_nested_function",
    "suspended_by_wrap",
    "finished",
    "dead_by_error",
    "dead_by_runtime_error",
    "dead_by_error_object",
    "normal_seen_from_inside",
    "running_seen_from_inside",
    "errors_of_resume",
    // Runaway nesting stops at Lua's C-call limit with its message.
    "nesting_limit_through_wrap",
    "nesting_limit_through_resume",
    "nesting_limit_then_reuse",
};

class SameAsStock : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(SameAsStock, Reads) {
  std::string chunk = ReadProgram("show_coroutine.lua") + "\n" +
                      ReadProgram(std::string("same_as_stock/") + GetParam().name + ".lua");
  Side stock(false), layer(true);
  std::string expected = stock.Run(chunk);
  EXPECT_EQ(layer.Run(chunk), expected);
  EXPECT_EQ(expected.find("error:"), std::string::npos) << expected;
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Coroutine, SameAsStock, ::testing::ValuesIn(kShapes), CaseName);

// The extras: coroutine.coco, coroutine.cstacksize and create's size.
TEST(CoroutineExtras, ArgumentRules) {
  TestState s;
  size_t min = lcs_stacksize();
  std::string m = std::to_string(min), m2 = std::to_string(2 * min), m4 = std::to_string(4 * min);
  struct {
    std::string chunk;
    std::string expected;
  } cases[] = {
      {"print(coroutine.coco)", "true\n"},
      {"print(coroutine.cstacksize())", m + "\n"},
      // Sizes below the minimum are raised to it; others round up to a
      // power of two times it; the call returns the default before it.
      {"print(coroutine.cstacksize(1), coroutine.cstacksize())", m + "\t" + m + "\n"},
      {"print(coroutine.cstacksize(-5), coroutine.cstacksize())", m + "\t" + m + "\n"},
      {"coroutine.cstacksize(" + m + " + 1) print(coroutine.cstacksize(0), coroutine.cstacksize())",
       m2 + "\t" + m + "\n"},
      {"coroutine.cstacksize('" + m4 + "') print(coroutine.cstacksize(nil), coroutine.cstacksize(0))",
       m4 + "\t" + m4 + "\n"},
      {"print(pcall(coroutine.cstacksize, {}))",
       "false\tbad argument #1 to '?' (number expected, got table)\n"},
      {"print(pcall(coroutine.cstacksize, 2^40))",
       "false\tbad argument #1 to '?' (C stack size too large)\n"},
      {"print(pcall(coroutine.create, function() end, 'big'))",
       "false\tbad argument #2 to '?' (number expected, got string)\n"},
      {"print(pcall(coroutine.create, function() end, 2^40))",
       "false\tbad argument #2 to '?' (C stack size too large)\n"},
      {"print(pcall(coroutine.create, print, 0))",
       "false\tbad argument #1 to '?' (Lua function expected)\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(s.Run(c.chunk), c.expected) << c.chunk;
  // Sizes no integer holds are too large too, and leave the default alone.
  const char* const unrepresentable[] = {"2^63", "2^64", "1e300", "-1e300", "0/0", "1/0", "-1/0"};
  for (const char* size : unrepresentable) {
    std::string create = std::string("print(pcall(coroutine.create, function() end, ") + size + "))";
    EXPECT_EQ(s.Run(create), "false\tbad argument #2 to '?' (C stack size too large)\n") << create;
    std::string set = std::string("print(pcall(coroutine.cstacksize, ") + size +
                      ")) print(coroutine.cstacksize())";
    EXPECT_EQ(s.Run(set), "false\tbad argument #1 to '?' (C stack size too large)\n" + m + "\n")
        << set;
  }
  // The most negative integer is still a negative size: a plain coroutine.
  EXPECT_EQ(s.Run("local co = coroutine.create(function() return pcall(coroutine.yield) end, -2^63)\n"
                  "print(coroutine.resume(co))"),
            "true\tfalse\tattempt to yield across metamethod/C-call boundary\n");
}

TEST(CoroutineExtras, SizesGiveLayerOrPlainCoroutines) {
  TestState s;
  // Any size from 0 up yields across pcall; a negative one gives a plain
  // coroutine that keeps stock Lua's limits but otherwise works.
  EXPECT_EQ(s.Run("for _, size in ipairs({0, 1, 2 * coroutine.cstacksize(), '0'}) do\n"
                  "  local co = coroutine.create(function(a) return pcall(coroutine.yield, a) end, size)\n"
                  "  print(coroutine.resume(co, size)) print(coroutine.resume(co, 'back')) end"),
            "true\t0\ntrue\ttrue\tback\ntrue\t1\ntrue\ttrue\tback\n"
            "true\t" + std::to_string(2 * lcs_stacksize()) + "\ntrue\ttrue\tback\n"
            "true\t0\ntrue\ttrue\tback\n");
  EXPECT_EQ(s.Run("local co = coroutine.create(function(a) local b = coroutine.yield(a + 1)\n"
                  "  return pcall(coroutine.yield, b) end, -1)\n"
                  "print(coroutine.status(co), coroutine.resume(co, 1))\n"
                  "print(coroutine.status(co), coroutine.resume(co, 5))\n"
                  "print(coroutine.status(co), coroutine.resume(co))"),
            "suspended\ttrue\t2\n"
            "suspended\ttrue\tfalse\tattempt to yield across metamethod/C-call boundary\n"
            "dead\tfalse\tcannot resume dead coroutine\n");
  // Plain and layer coroutines resume each other.
  EXPECT_EQ(s.Run("local plain = coroutine.create(function()\n"
                  "  local layer = coroutine.wrap(function() pcall(coroutine.yield, 'in layer') return 'done' end)\n"
                  "  coroutine.yield(layer()) coroutine.yield(layer()) end, -1)\n"
                  "print(coroutine.resume(plain)) print(coroutine.resume(plain))"),
            "true\tin layer\ntrue\tdone\n");
}

// The layer's own checks under stress: many coroutines taking turns on the
// shared stacks, at several nesting levels, with deep frames.
TEST(CoroutineScale, TensOfThousandsSuspendedAtOnce) {
  size_t before = lcs_livestacks();
  TestState s;
  // More than one coroutine per mapping the kernel allows could ever hold.
  EXPECT_EQ(s.Run("cos = {}\n"
                  "for i = 1, 40000 do cos[i] = coroutine.create(function(x)\n"
                  "  local ok, v = pcall(function() return coroutine.yield(x) + coroutine.yield() end)\n"
                  "  return v end)\n"
                  "  assert(select(2, coroutine.resume(cos[i], i)) == i) end\n"
                  "print(#cos)"),
            "40000\n");
  EXPECT_EQ(lcs_livestacks(), before + 40000);
  EXPECT_EQ(s.Run("local sum = 0\n"
                  "for i = #cos, 1, -1 do coroutine.resume(cos[i], i) end\n"
                  "for i = 1, #cos do sum = sum + select(2, coroutine.resume(cos[i], 1)) end\n"
                  "print(sum) cos = nil"),
            "800060000\n");
  EXPECT_EQ(lcs_livestacks(), before);
}

// What a suspended coroutine's C frames hold is counted as Lua memory, so
// the collector paces itself by it.
TEST(CoroutineScale, CollectorCountsTheFrames) {
  const char* chunk =
      "collectgarbage('collect') collectgarbage('stop')\n"
      "local before = collectgarbage('count') local cos = {}\n"
      "for i = 1, 10000 do cos[i] = coroutine.create(function() coroutine.yield() end)\n"
      "  coroutine.resume(cos[i]) end\n"
      "print(string.format('%d', (collectgarbage('count') - before) * 1024 / #cos))";
  Side stock(false), layer(true);
  int stock_bytes = std::stoi(stock.Run(chunk));
  int layer_bytes = std::stoi(layer.Run(chunk));
  EXPECT_GT(layer_bytes, stock_bytes + 512) << stock_bytes;
}

TEST(CoroutineScale, DroppedCoroutinesAreCollectedWithoutHelp) {
  size_t before = lcs_livestacks();
  TestState s;
  // A live heap makes the collector's pauses long; it must still reclaim
  // dropped coroutines because it counts what their frames hold.
  EXPECT_EQ(s.Run("heap = {} for i = 1, 100000 do heap[i] = {i} end\n"
                  "for i = 1, 40000 do\n"
                  "  local co = coroutine.wrap(function() pcall(coroutine.yield) end) co()\n"
                  "end\n"
                  "print('done')"),
            "done\n");
  EXPECT_LT(lcs_livestacks(), before + 30000);
  s.Close();
  EXPECT_EQ(lcs_livestacks(), before);
}

// A dropped coroutine gives back its frames and all its memory in the one
// collection that finds it unreachable, whatever state it was left in.
TEST(CoroutineScale, OneCollectionReclaimsDroppedCoroutines) {
  struct Case {
    const char* name;
    const char* make;  // makes cos[i]
  } const cases[] = {
      {"never resumed", "cos[i] = coroutine.create(function() end)"},
      {"suspended", "cos[i] = coroutine.create(function() coroutine.yield() end) coroutine.resume(cos[i])"},
      {"suspended under pcall",
       "cos[i] = coroutine.wrap(function() pcall(coroutine.yield, 1) end) cos[i]()"},
      {"suspended inside another",
       "cos[i] = coroutine.wrap(function() local inner = coroutine.wrap(function()\n"
       "  pcall(coroutine.yield) end) inner() coroutine.yield() end) cos[i]()"},
      {"finished", "cos[i] = coroutine.create(function() end) coroutine.resume(cos[i])"},
      {"dead by an error", "cos[i] = coroutine.create(function() error('x') end) coroutine.resume(cos[i])"},
      {"plain, suspended",
       "cos[i] = coroutine.create(function() coroutine.yield() end, -1) coroutine.resume(cos[i])"},
  };
  for (const Case& c : cases) {
    size_t before = lcs_livestacks();
    TestState s;
    std::string chunk = std::string(
        "collectgarbage('collect') local base = collectgarbage('count')\n"
        "local cos = {} for i = 1, 2000 do ") + c.make + " end\n"
        "cos = nil collectgarbage('collect')\n"
        "print(collectgarbage('count') - base < 16)";
    EXPECT_EQ(s.Run(chunk), "true\n") << c.name;
    EXPECT_EQ(lcs_livestacks(), before) << c.name;
  }
}

TEST(CoroutineScale, TakingTurnsAtEveryNestingLevel) {
  // On C stacks of the coroutines' own, then on shared ones.
  for (bool shared : {false, true}) {
    TestState s;
    if (shared) TakeOwnStacks(s);
    // Coroutines resumed from coroutines at depths beyond the shared stacks'
    // levels, displacing each other's frames in every order.
    EXPECT_EQ(s.Run("local function gen(depth, tag)\n"
                    "  return coroutine.wrap(function()\n"
                    "    local inner = depth > 0 and gen(depth - 1, tag) or nil\n"
                    "    for i = 1, 3 do\n"
                    "      local v = inner and inner() or (tag .. i)\n"
                    "      pcall(function() coroutine.yield(v .. '<' .. depth) end) end end) end\n"
                    "local gens = {} for d = 0, 7 do gens[#gens + 1] = gen(d, string.char(97 + d)) end\n"
                    "for round = 1, 3 do local row = {}\n"
                    "  for i = #gens, 1, -1 do row[#row + 1] = gens[i]() end print(table.concat(row, ' ')) end"),
              "h1<0<1<2<3<4<5<6<7 g1<0<1<2<3<4<5<6 f1<0<1<2<3<4<5 e1<0<1<2<3<4 d1<0<1<2<3 c1<0<1<2 "
              "b1<0<1 a1<0\n"
              "h2<0<1<2<3<4<5<6<7 g2<0<1<2<3<4<5<6 f2<0<1<2<3<4<5 e2<0<1<2<3<4 d2<0<1<2<3 c2<0<1<2 "
              "b2<0<1 a2<0\n"
              "h3<0<1<2<3<4<5<6<7 g3<0<1<2<3<4<5<6 f3<0<1<2<3<4<5 e3<0<1<2<3<4 d3<0<1<2<3 c3<0<1<2 "
              "b3<0<1 a3<0\n");
    // Deep C and Lua frames travel with a coroutine when it is displaced.
    EXPECT_EQ(s.Run("local function nest(n) if n == 0 then return coroutine.yield('deep') end\n"
                    "  return select(2, pcall(nest, n - 1)) end\n"
                    "local a = coroutine.wrap(function() return nest(150) end)\n"
                    "local b = coroutine.wrap(function() return nest(150) end)\n"
                    "print(a(), b(), a('x'), b('y'))"),
              "deep\tdeep\tx\ty\n");
  }
}

// Each OS thread with its own Lua state: the layer keeps no shared state.
TEST(CoroutineThreads, SeparateStatesInSeparateThreads) {
  const char* chunk =
      "local total = 0\n"
      "for round = 1, 200 do\n"
      "  local cos = {}\n"
      "  for i = 1, 20 do cos[i] = coroutine.wrap(function(x)\n"
      "    local inner = coroutine.wrap(function(y) pcall(coroutine.yield, y + 1) return y + 2 end)\n"
      "    local a = inner(x) local b = coroutine.yield(a) return a + b + inner() end) end\n"
      "  for i = 1, 20 do total = total + cos[i](i) end\n"
      "  for i = 1, 20 do total = total + cos[i](1) end\n"
      "end\n"
      "print(total)";
  std::vector<std::string> outputs(4);
  std::vector<std::thread> threads;
  for (auto& out : outputs)
    threads.emplace_back([&out, chunk] {
      TestState s;
      out = s.Run(chunk);
    });
  for (auto& t : threads) t.join();
  TestState s;
  std::string expected = s.Run(chunk);
  EXPECT_EQ(expected, "146000\n");
  for (const auto& out : outputs) EXPECT_EQ(out, expected);
}

TEST(CoroutineThreads, CoroutineStartedOnAnotherThreadIsRefused) {
  TestState s;
  s.Run("co = coroutine.create(function() coroutine.yield() end)\n"
        "fresh = coroutine.create(function() return 'ran' end)");
  std::thread([&s] { s.Run("coroutine.resume(co)"); }).join();
  EXPECT_EQ(s.Run("print(coroutine.resume(co)) print(coroutine.resume(fresh))"),
            "false\tcannot resume a coroutine started on another thread\ntrue\tran\n");
}

// Through the interpreter, as a player's scripts run:
// scripts/interpreter/<case>.lua with <case>.in as its standard input, if
// there is one, prints <case>.out.
const ScriptCase kScripts[] = {
    // Inputs on which Lua 5.1.5's own units compute with undefined behaviour.
    "integer_keys_near_int_min",
    "read_zero_bytes",
    "huge_unpack_ranges",
    // The pattern matcher's recursion goes as deep in a coroutine as on
    // the main thread.
    "deep_c_recursion_in_coroutine",

    // Coroutines the stock interpreter cannot have: suspended inside C calls.
    // A chain of them resuming each other stops at the C-call limit, and the
    // frames they hold count against it.
    "resume_chain_of_coroutines_suspended_in_pcall",
    // An error caught by a pcall made in an earlier run leaves the budget of
    // the coroutine's current run.
    "budget_after_an_error_caught_across_resumes",
};

class InterpreterScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InterpreterScripts, Run) {
  std::string stem = std::string("interpreter/") + GetParam().name;
  LuaRun r = RunLua(ReadProgram(stem + ".lua"), {}, ReadTextIfAny(stem + ".in"));
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, ReadText(stem + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Lua, InterpreterScripts, ::testing::ValuesIn(kScripts), CaseName);

// How deep resumes and C calls nest, scripts/limits_as_in_stock/<case>.lua
// run by our interpreter and by stock Lua's: both must print the same.
const ScriptCase kLimits[] = {
    // Coroutines first resumed from the main chunk, then resuming each other
    // in a chain: layer coroutines, then layer and plain ones in turn.
    "resume_chain_of_coroutines_started_elsewhere",
    // The budget of C calls comes from each resumer: first resumed deep in
    // pcalls, then from the main chunk, then from 20 levels down.
    "c_call_budget_from_every_resumer",
};

class LimitsAsInStock : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LimitsAsInStock, Run) {
  std::string chunk = ReadProgram(std::string("limits_as_in_stock/") + GetParam().name + ".lua");
  LuaRun ours = RunLua(chunk);
  LuaRun stock = RunLua(chunk, {}, "", kStockLua);
  EXPECT_EQ(stock.exit_code, 0) << stock.output;
  EXPECT_EQ(ours.signal, 0);
  EXPECT_EQ(ours.exit_code, 0);
  EXPECT_EQ(ours.output, stock.output);
}

INSTANTIATE_TEST_SUITE_P(Lua, LimitsAsInStock, ::testing::ValuesIn(kLimits), CaseName);

// Runaway C recursion in a coroutine hits the guard page: the process stops
// at once instead of writing past the stack.
TEST(CoroutineGuard, RunawayCRecursionStopsAtTheGuard) {
  LuaRun r = RunLua("local n = 3000000\n"
                    "print(coroutine.wrap(function()\n"
                    "  return string.find(string.rep('a', n), string.rep('a?', n) .. '$') end)())\n"
                    "print('not reached')");
  EXPECT_EQ(r.output.find("not reached"), std::string::npos) << r.output;
  // The sanitizer reports the overflow itself; otherwise the signal ends it.
  if (r.signal == 0)
    EXPECT_NE(r.output.find("stack-overflow"), std::string::npos) << r.output;
  else
    EXPECT_EQ(r.signal, SIGSEGV);
}

}  // namespace
