// The script dialect as the engine hosts it (Lua 5.1 with `continue` and the
// coroutine layer): fuzzed source compiled, its dump loaded and dumped again
// (the bytes must match), and what compiles run under an instruction budget
// and a memory cap in a state without files, processes or the debug library.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

// The string library built with a pattern matcher that counts its steps
// (counted_match.patch) and calls the check below at each match.
int fuzz_luaopen_counted_string(lua_State* L);
extern unsigned long fuzz_match_steps;
void fuzz_match_check(lua_State* L);
}

namespace {

const size_t kMemoryCap = size_t(64) << 20;
const int kHookEvery = 1000;
const long kInstructionBudget = 200000;
// What the script may allocate in all: a count hook is each thread's own and
// starts afresh in every new coroutine, so coroutines nesting each other
// (each running fewer instructions than the hook's period) never meet the
// instruction budget; every coroutine and error message allocates.
const size_t kAllocationBudget = size_t(256) << 20;
// What a function call costs of the instruction budget. C functions run
// with no instruction counted: a gsub calling a function for each of 15,000
// places, in a loop over as many matches, ran for minutes on a few hundred
// instructions. Every call, also one made from C, is counted. So is every
// step of the pattern matcher, one instruction each: a pattern that
// backtracks ran for minutes in one gsub.
const long kCallCost = 10;

struct Budget {
  size_t used = 0;
  long instructions = 0;
  bool spent = false;
  bool running = false;
  size_t allocated = 0;  // while the script runs
};
Budget g_budget;

void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  Budget* b = static_cast<Budget*>(ud);
  if (nsize == 0) {
    free(ptr);
    b->used -= osize;
    return nullptr;
  }
  if (nsize > osize && b->used - osize + nsize > kMemoryCap) return nullptr;
  if (b->running && nsize > osize) {
    if (b->allocated + nsize > kAllocationBudget) return nullptr;
    b->allocated += nsize;
  }
  void* p = realloc(ptr, nsize);
  if (p != nullptr) b->used = b->used - osize + nsize;
  return p;
}

void CountHook(lua_State* L, lua_Debug* ar);

// Charges cost to the budget. Past it every instruction, call and match step
// raises, so no pcall loop outlives it.
void Spend(lua_State* L, long cost) {
  if (!g_budget.spent) {
    g_budget.instructions += cost;
    if (g_budget.instructions < kInstructionBudget) return;
    g_budget.spent = true;
    lua_sethook(L, CountHook, LUA_MASKCOUNT | LUA_MASKCALL, 1);
  }
  luaL_error(L, "instruction budget spent");
}

void CountHook(lua_State* L, lua_Debug* ar) {
  Spend(L, ar->event == LUA_HOOKCOUNT ? kHookEvery : kCallCost);
}

int Writer(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// Source only: Lua 5.1 trusts binary chunks, which no game loads from
// outside data.
int SourceLoadstring(lua_State* L) {
  size_t length;
  const char* s = luaL_checklstring(L, 1, &length);
  const char* name = luaL_optstring(L, 2, s);
  if (length > 0 && s[0] == LUA_SIGNATURE[0]) {
    lua_pushnil(L);
    lua_pushliteral(L, "binary chunks are not loaded here");
    return 2;
  }
  if (luaL_loadbuffer(L, s, length, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

const char kSandbox[] =
    "io, os, debug, package, require, module, dofile, loadfile = nil\n"
    "print = function() end\n"
    // A gsub loop over a string.rep of 100 KB runs for seconds in C, where
    // the instruction budget does not reach: long repeats end the run.
    "local rep, len = string.rep, string.len\n"
    "string.rep = function(s, n)\n"
    "  if type(n) == 'number' and n > 0 and len(s) * n > 16384 then error('repeat too long') end\n"
    "  return rep(s, n)\n"
    "end\n"
    // The matcher recurses once for each item of a pattern: long patterns
    // end the run before they could reach the end of the C stack.
    "for _, name in ipairs({'find', 'match', 'gmatch', 'gsub'}) do\n"
    "  local f = string[name]\n"
    "  string[name] = function(s, p, ...)\n"
    "    if type(p) == 'string' and len(p) > 4096 then error('pattern too long') end\n"
    "    return f(s, p, ...)\n"
    "  end\n"
    "end\n"
    "local loadstring, concat = loadstring, table.concat\n"
    "load = function(reader, name)\n"
    "  local parts = {}\n"
    "  while true do\n"
    "    local part = reader()\n"
    "    if part == nil or part == '' then break end\n"
    "    if type(part) ~= 'string' then error('reader function must return a string') end\n"
    "    parts[#parts + 1] = part\n"
    "  end\n"
    "  return loadstring(concat(parts), name)\n"
    "end\n";

struct Run {
  const char* source;
  size_t size;
};

int RunProtected(lua_State* L) {
  Run* run = static_cast<Run*>(lua_touserdata(L, 1));
  luaL_openlibs(L);
  lua_pushcfunction(L, fuzz_luaopen_counted_string);
  lua_call(L, 0, 0);
  lua_register(L, "loadstring", SourceLoadstring);
  if (luaL_loadbuffer(L, kSandbox, sizeof(kSandbox) - 1, "=sandbox") != 0) lua_error(L);
  lua_call(L, 0, 0);

  if (luaL_loadbuffer(L, run->source, run->size, "=fuzz") != 0) return 0;  // a syntax error
  // The dump loads back to a function whose dump is the same bytes.
  std::string first, second;
  lua_dump(L, Writer, &first);
  if (luaL_loadbuffer(L, first.data(), first.size(), "=dump") != 0)
    Fault(std::string("a dump does not load: ") + lua_tostring(L, -1));
  lua_dump(L, Writer, &second);
  lua_pop(L, 1);
  if (first != second) Fault("a dump loaded and dumped again gives other bytes");

  lua_sethook(L, CountHook, LUA_MASKCOUNT | LUA_MASKCALL, kHookEvery);
  g_budget.running = true;
  lua_pcall(L, 0, 0, 0);
  g_budget.running = false;
  return 0;
}

}  // namespace

unsigned long fuzz_match_steps = 0;

// The steps since the last check, and the match itself.
void fuzz_match_check(lua_State* L) {
  long steps = long(fuzz_match_steps) + 1;
  fuzz_match_steps = 0;
  if (g_budget.running) Spend(L, steps);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Binary chunks are refused as loadstring refuses them.
  if (size > 0 && data[0] == LUA_SIGNATURE[0]) return 0;
  g_budget = Budget();
  fuzz_match_steps = 0;
  lua_State* L = lua_newstate(CappedAlloc, &g_budget);
  if (L == nullptr) Fault("no Lua state");
  Run run{reinterpret_cast<const char*>(data), size};
  // Only memory running out while the libraries open can fail here.
  if (lua_cpcall(L, RunProtected, &run) != 0 && g_budget.used < kMemoryCap / 2)
    Fault(std::string("the harness failed: ") + lua_tostring(L, -1));
  lua_close(L);
  if (g_budget.used != 0) Fault("memory left after lua_close");
  return 0;
}
