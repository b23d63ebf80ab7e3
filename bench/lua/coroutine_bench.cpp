// Coroutines of the stack-switching layer against stock Lua 5.1 coroutines
// on the same core: round trips, life cycles, memory per suspended
// coroutine, how many can be alive at once and how deep resumes nest.
// Targets: resume/yield <= 1.3x stock, create-run-finish <= 1.3x,
// coroutines taking turns and a generator <= 1.25x, create-and-drop <= 2x,
// <= 4 KB per suspended coroutine, >= 100,000 alive.
// Both sides run on our core, so every lua_State of the stock side carries
// the layer's record too; interpreter_bench compares with a stock build.
//
//   coroutine_bench [rounds] [part of a timing's name]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}
#include "script-language/cstack.h"

namespace {

lua_State* NewState(bool layer) {
  lua_State* L = luaL_newstate();
  const lua_CFunction openers[] = {luaopen_base, luaopen_string, luaopen_table};
  for (lua_CFunction f : openers) {
    lua_pushcfunction(L, f);
    lua_call(L, 0, 0);
  }
  if (layer) lcs_open(L);
  return L;
}

// Runs `chunk` with n as its argument; returns ns per iteration (the best
// of `rounds`), or -1 on error. The chunk's first result, if any, goes to
// *result.
double NsPer(bool layer, const char* chunk, int n, int rounds, double* result = nullptr) {
  double best = -1;
  for (int r = 0; r < rounds; ++r) {
    lua_State* L = NewState(layer);
    if (luaL_loadstring(L, chunk) != 0) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      lua_close(L);
      return -1;
    }
    lua_pushinteger(L, n);
    auto start = std::chrono::steady_clock::now();
    if (lua_pcall(L, 1, 1, 0) != 0) {
      std::fprintf(stderr, "%s: %s\n", layer ? "layer" : "stock", lua_tostring(L, -1));
      lua_close(L);
      return -1;
    }
    auto end = std::chrono::steady_clock::now();
    if (result) *result = lua_tonumber(L, -1);
    lua_close(L);
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / n;
    if (best < 0 || ns < best) best = ns;
  }
  return best;
}

struct Bench {
  const char* name;
  const char* chunk;
  int n;
  double target;  // ratio to stay under
};

const Bench kBenches[] = {
    {"resume/yield round trip",
     "local n = ... local co = coroutine.create(function() while true do coroutine.yield(1) end end)\n"
     "local resume = coroutine.resume for i = 1, n do resume(co) end",
     2000000, 1.3},
    {"wrap call/yield round trip",
     "local n = ... local f = coroutine.wrap(function() while true do coroutine.yield(1) end end)\n"
     "for i = 1, n do f() end",
     2000000, 1.3},
    {"create, run, finish",
     "local n = ... for i = 1, n do local co = coroutine.create(function(x) coroutine.yield(x) end)\n"
     "coroutine.resume(co, i) coroutine.resume(co) end",
     200000, 1.3},
    {"create, resume once, drop",
     "local n = ... for i = 1, n do local co = coroutine.create(function(x) coroutine.yield(x) end)\n"
     "coroutine.resume(co, i) end",
     200000, 2.0},
    {"create, drop (never run)",
     "local n = ... for i = 1, n do local co = coroutine.create(function() end) end", 200000, 2.0},
    {"100 coroutines taking turns",
     "local n = ... local cos = {} for i = 1, 100 do\n"
     "  cos[i] = coroutine.create(function() while true do coroutine.yield() end end) end\n"
     "local resume = coroutine.resume for i = 1, n / 100 do for j = 1, 100 do resume(cos[j]) end end",
     1000000, 1.25},
    // Started by the main chunk, so it was first resumed beside the
    // coroutine that consumes it.
    {"generator inside a coroutine",
     "local n = ... local gen = coroutine.wrap(function() while true do coroutine.yield(1) end end)\n"
     "gen() local co = coroutine.wrap(function() for i = 2, n do gen() end end) co()",
     1000000, 1.25},
};

// Lua-counted bytes per suspended coroutine (what the collector sees).
const char kMemory[] =
    "local n = ... collectgarbage('collect') collectgarbage('stop')\n"
    "local before = collectgarbage('count') local cos = {}\n"
    "for i = 1, n do cos[i] = coroutine.create(function() coroutine.yield() end)\n"
    "  coroutine.resume(cos[i]) end\n"
    "return (collectgarbage('count') - before) * 1024 / n";

const char kAlive[] =
    "local n = ... local cos = {}\n"
    "for i = 1, n do cos[i] = coroutine.create(function(x) pcall(coroutine.yield) return x end)\n"
    "  assert(coroutine.resume(cos[i], i)) end\n"
    "local sum = 0 for i = 1, n do sum = sum + select(2, coroutine.resume(cos[i])) end\n"
    "assert(sum == n * (n + 1) / 2) return n";

const char kNesting[] =
    "local depth = 0\n"
    "local function f() depth = depth + 1 return coroutine.wrap(f)() end\n"
    "local ok, e = pcall(f) assert(not ok and e:find('C stack overflow')) return depth";

}  // namespace

int main(int argc, char** argv) {
  // Rounds alternate stock and layer, so a machine whose load drifts still
  // compares like with like: the best of each, and the median of the
  // rounds' ratios.
  int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  if (rounds < 1) rounds = 1;
  // A second argument runs only the timings whose name contains it.
  const char* only = argc > 2 ? argv[2] : nullptr;
  std::printf("%-30s %10s %10s %7s %7s %7s\n", "", "stock ns", "layer ns", "ratio", "median",
              "target");
  for (const Bench& b : kBenches) {
    if (only && !std::strstr(b.name, only)) continue;
    double s = -1, l = -1;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
      double rs = NsPer(false, b.chunk, b.n, 1);
      double rl = NsPer(true, b.chunk, b.n, 1);
      if (rs < 0 || rl < 0) return 1;
      if (s < 0 || rs < s) s = rs;
      if (l < 0 || rl < l) l = rl;
      ratios.push_back(rl / rs);
    }
    std::sort(ratios.begin(), ratios.end());
    double median = ratios[ratios.size() / 2];
    if (b.target > 0)
      std::printf("%-30s %10.1f %10.1f %7.2f %7.2f %7.2f\n", b.name, s, l, l / s, median, b.target);
    else
      std::printf("%-30s %10.1f %10.1f %7.2f %7.2f\n", b.name, s, l, l / s, median);
  }
  if (only) return 0;
  double stock_bytes = 0, layer_bytes = 0;
  NsPer(false, kMemory, 100000, 1, &stock_bytes);
  NsPer(true, kMemory, 100000, 1, &layer_bytes);
  std::printf("%-30s %10.0f %10.0f %7.2f  (layer <= 4096)\n", "bytes per suspended coroutine",
              stock_bytes, layer_bytes, layer_bytes / stock_bytes);
  double alive = 0;
  double ns = NsPer(true, kAlive, 200000, 1, &alive);
  std::printf("%-30s %10s %10.0f  (%.0f ns each; >= 100000)\n", "suspended at once (layer)", "",
              ns < 0 ? 0 : alive, ns);
  double stock_depth = 0, layer_depth = 0;
  NsPer(false, kNesting, 1, 1, &stock_depth);
  NsPer(true, kNesting, 1, 1, &layer_depth);
  std::printf("%-30s %10.0f %10.0f\n", "resume nesting before error", stock_depth, layer_depth);
  std::printf("%-30s %10s %10zu\n", "C stack of a coroutine", "", lcs_stacksize());
  return 0;
}
