// Resume/yield round trips and coroutine life cycles: the stack-switching
// layer against stock Lua 5.1 coroutines on the same core.
#include <chrono>
#include <cstdio>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}
#include "script-language/cstack.h"

namespace {

lua_State* NewState(bool layer) {
  lua_State* L = luaL_newstate();
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  if (layer) lcs_open(L);
  return L;
}

double NsPer(lua_State* L, const char* chunk, int n) {
  if (luaL_loadstring(L, chunk) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return -1;
  }
  lua_pushinteger(L, n);
  auto start = std::chrono::steady_clock::now();
  if (lua_pcall(L, 1, 0, 0) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return -1;
  }
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / n;
}

struct Bench {
  const char* name;
  const char* chunk;
  int n;
};

const Bench kBenches[] = {
    {"resume/yield round trip",
     "local n = ... local co = coroutine.create(function() while true do coroutine.yield(1) end end)\n"
     "local resume = coroutine.resume for i = 1, n do resume(co) end",
     2000000},
    {"wrap call/yield round trip",
     "local n = ... local f = coroutine.wrap(function() while true do coroutine.yield(1) end end)\n"
     "for i = 1, n do f() end",
     2000000},
    {"create, run, finish",
     "local n = ... for i = 1, n do local co = coroutine.create(function(x) coroutine.yield(x) end)\n"
     "coroutine.resume(co, i) coroutine.resume(co) end",
     200000},
};

}  // namespace

int main() {
  std::printf("%-28s %12s %12s\n", "", "stock ns", "layer ns");
  for (const Bench& b : kBenches) {
    lua_State* stock = NewState(false);
    lua_State* layer = NewState(true);
    double s = NsPer(stock, b.chunk, b.n);
    double l = NsPer(layer, b.chunk, b.n);
    std::printf("%-28s %12.1f %12.1f\n", b.name, s, l);
    lua_close(stock);
    lua_close(layer);
  }
  return 0;
}
