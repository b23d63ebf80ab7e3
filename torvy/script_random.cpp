#include "script_random.h"

#include <boost/random/lagged_fibonacci.hpp>
#include <boost/random/linear_congruential.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

namespace {

typedef boost::random::lagged_fibonacci_01_engine<double, 48, 9689, 5502> Generator;
const int64_t kModulus = 2147483647;

Generator rngstate;

// The lag table from a minimal-standard LCG: each output v gives
// (v - 1) / 2147483646. The engine's own integer seeding spreads the words
// differently, so the table goes in through its text form, which holds each
// value times 2^48 (exact, and printed with enough digits to read back
// exactly); the position is the table's end, so the next draw refills.
void seed_generator(int64_t seed) {
  int64_t rest = seed % kModulus;
  if (rest < 0) rest += kModulus;
  // Outside the LCG's domain; 1 is what the LCG itself takes for it.
  if (rest == 0) rest = 1;
  boost::random::minstd_rand0 lcg(static_cast<uint32_t>(rest));
  std::string text = std::to_string(Generator::long_lag);
  text.reserve(Generator::long_lag * 24);
  char number[40];
  for (unsigned filled = 0; filled < Generator::long_lag;) {
    double value = double(lcg() - 1) / 2147483646.0;
    if (value >= 1) continue;
    number[0] = ' ';
    // Shortest round-trip form, whatever the C locale says.
    char* end = std::to_chars(number + 1, number + sizeof number, std::ldexp(value, 48)).ptr;
    text.append(number, end);
    filled++;
  }
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> rngstate;
}

struct SeedAtStart {
  SeedAtStart() { seed_generator(int64_t(time(nullptr))); }
} seed_at_start;

// Lua's integer check, as a 32-bit int; out of range of the 64-bit
// conversion (or NaN) clamps instead of being undefined.
int check_int(lua_State* L, int arg) {
  lua_Number d = luaL_checknumber(L, arg);
  int64_t wide;
  if (std::isnan(d))
    wide = 0;
  else if (d >= 9223372036854775807.0)
    wide = INT64_MAX;
  else if (d <= -9223372036854775808.0)
    wide = INT64_MIN;
  else
    wide = int64_t(d);
  return int(uint32_t(uint64_t(wide)));
}

}  // namespace

int lagged_random(lua_State* L) {
  // Drawn first: a call with bad arguments still uses a value.
  double r = rngstate();
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      break;
    case 1: {
      int u = check_int(L, 1);
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * u) + 1);
      break;
    }
    case 2: {
      int l = check_int(L, 1);
      int u = check_int(L, 2);
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      // In doubles: u - l + 1 overflows an int for the widest intervals.
      lua_pushnumber(L, std::floor(r * (double(u) - double(l) + 1)) + l);
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
  return 1;
}

int lagged_randomseed(lua_State* L) {
  seed_generator(check_int(L, 1));
  return 0;
}

void install_script_random(lua_State* L) {
  lua_getglobal(L, "math");
  lua_pushcfunction(L, lagged_random);
  lua_setfield(L, -2, "random");
  lua_pushcfunction(L, lagged_randomseed);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
}
