// Runs the cases of random_cases.lua in states with the engine's math.random.
// expected_draws(seed, n) gives the draws the seeding rule promises, worked
// out here from the rule itself: a minimal-standard LCG fills the lag table
// with (v - 1) / 2147483646, then x[n] = frac(x[n - 9689] + x[n - 5502]).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

#include "torvy/script_random.h"

namespace {

const int64_t kM = 2147483647;
const int kLong = 9689, kShort = 5502;

// The LCG's state after seeding: the non-negative remainder; 0 is outside
// the rule's domain and stands for 1.
int64_t StartState(int64_t seed) {
  int64_t s = ((seed % kM) + kM) % kM;
  return s == 0 ? 1 : s;
}

std::vector<double> ExpectedDraws(int64_t seed, int count) {
  std::vector<double> x;
  int64_t v = StartState(seed);
  while (int(x.size()) < kLong) {
    v = v * 16807 % kM;
    double u = double(v - 1) / 2147483646.0;
    if (u < 1) x.push_back(u);
  }
  for (int n = kLong; n < kLong + count; n++) {
    double t = x[n - kLong] + x[n - kShort];
    x.push_back(t >= 1 ? t - 1 : t);
  }
  return std::vector<double>(x.begin() + kLong, x.end());
}

int LuaExpectedDraws(lua_State* L) {
  int64_t seed = int64_t(luaL_checknumber(L, 1));
  int count = luaL_checkint(L, 2);
  std::vector<double> draws = ExpectedDraws(seed, count);
  lua_createtable(L, count, 0);
  for (int i = 0; i < count; i++) {
    lua_pushnumber(L, draws[i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

lua_State* NewState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  install_script_random(L);
  lua_register(L, "expected_draws", LuaExpectedDraws);
  return L;
}

// Loads the case file into L and runs the named case; "" when it passed.
std::string RunCase(lua_State* L, const char* name) {
  if (luaL_dofile(L, RANDOM_CASES) != 0) return lua_tostring(L, -1);
  lua_getglobal(L, "cases");
  lua_getfield(L, -1, name);
  if (!lua_isfunction(L, -1)) return std::string("no case ") + name;
  if (lua_pcall(L, 0, 0, 0) != 0) return lua_tostring(L, -1);
  return "";
}

void ExpectCase(const char* name) {
  lua_State* L = NewState();
  EXPECT_EQ(RunCase(L, name), "") << name;
  lua_close(L);
}

TEST(ScriptRandomRule, LcgMatchesTheMinimalStandardCheckValue) {
  // The 10000th output from state 1 is the generator's published check value.
  int64_t v = 1;
  for (int i = 0; i < 10000; i++) v = v * 16807 % kM;
  EXPECT_EQ(v, 1043618065);
  // Seed 1: the first table entry comes from the LCG's first output, 16807.
  std::vector<double> first = ExpectedDraws(1, 1);
  int64_t w = 1;
  std::vector<double> table;
  for (int i = 0; i < kLong; i++) {
    w = w * 16807 % kM;
    table.push_back(double(w - 1) / 2147483646.0);
  }
  EXPECT_EQ(table[0], 16806.0 / 2147483646.0);
  EXPECT_EQ(first[0], table[0] + table[kLong - kShort]);
  // The engine's math.random, seeded with 1, draws from that same table.
  lua_State* L = NewState();
  ASSERT_EQ(luaL_dostring(L, "math.randomseed(1) return math.random(), math.random(), math.random()"), 0)
      << lua_tostring(L, -1);
  for (int n = 0; n < 3; n++) {
    double t = table[n] + table[n + kLong - kShort];
    EXPECT_EQ(lua_tonumber(L, n - 3), t >= 1 ? t - 1 : t) << n;
  }
  lua_close(L);
}

TEST(ScriptRandom, SeedsGiveTheRulesDraws) { ExpectCase("seeds_give_the_rules_draws"); }
TEST(ScriptRandom, SeedsOutsideTheDomainAndNegativeSeeds) { ExpectCase("seeds_outside_the_domain"); }
TEST(ScriptRandom, RangesFollowTheDraws) { ExpectCase("ranges_follow_the_draws"); }
TEST(ScriptRandom, BadArgumentsRaiseAndStillDraw) { ExpectCase("bad_arguments"); }

TEST(ScriptRandom, GeneratorOutlivesTheLuaState) {
  lua_State* a = NewState();
  ASSERT_EQ(luaL_dostring(a, "math.randomseed(77); first = {math.random(), math.random()}"), 0);
  lua_close(a);
  lua_State* b = NewState();
  EXPECT_EQ(luaL_dostring(b, "local e = expected_draws(77, 3)\n"
                             "assert(math.random() == e[3], 'a new state goes on drawing')"),
            0)
      << lua_tostring(b, -1);
  lua_close(b);
}

TEST(ScriptRandom, SeededBeforeMain) {
  // Drawing without a randomseed works and stays in [0, 1).
  lua_State* L = NewState();
  EXPECT_EQ(luaL_dostring(L, "for i = 1, 20000 do local r = math.random()\n"
                             "  assert(r >= 0 and r < 1) end"),
            0)
      << lua_tostring(L, -1);
  lua_close(L);
}

}  // namespace
