/*
 * Gives tests an in-process Lua state whose global print, for the length of one Run, appends to a
 * string local to that Run. Run installs that closure, loads and calls the chunk under lua_pcall,
 * appends any error message, then sets print to nil and restores the stack top. TakeOwnStacks is
 * built on Run.
 */
#include "lua_state.h"

#include "script-language/cstack.h"

namespace {

int CollectingPrint(lua_State* L) {
  // The upvalue points at Run's local string, so this closure may be called only while that Run is
  // still executing.
  std::string* out = static_cast<std::string*>(lua_touserdata(L, lua_upvalueindex(1)));
  int n = lua_gettop(L);
  // tostring stays just above the arguments; each pass copies it before lua_call consumes the copy
  // and the argument, so one lookup serves all n arguments.
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (i > 1) *out += "\t";
    const char* s = lua_tostring(L, -1);
    *out += s ? s : "?";
    // Pops the converted string, leaving tostring on top for the next argument.
    lua_pop(L, 1);
  }
  *out += "\n";
  return 0;
}

}  // namespace

TestState::TestState() : L_(luaL_newstate()) { luaL_openlibs(L_); }

// Each opener is called through lua_call rather than directly, since luaopen_ functions expect to
// run as Lua C functions on the state's stack.
TestState::TestState(std::initializer_list<lua_CFunction> openers) : L_(luaL_newstate()) {
  for (lua_CFunction f : openers) {
    lua_pushcfunction(L_, f);
    lua_call(L_, 0, 0);
  }
}

TestState::~TestState() { Close(); }

void TestState::Close() {
  // Close can be reached twice, from a test and then from the destructor; the null check makes the
  // second call do nothing.
  if (L_) lua_close(L_);
  L_ = nullptr;
}

std::string TestState::Run(const std::string& chunk) {
  std::string out;
  int top = lua_gettop(L_);
  lua_pushlightuserdata(L_, &out);
  lua_pushcclosure(L_, CollectingPrint, 1);
  lua_setglobal(L_, "print");
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "=chunk") != 0 ||
      lua_pcall(L_, 0, 0, 0) != 0) {
    const char* msg = lua_tostring(L_, -1);
    out += std::string("error: ") + (msg ? msg : "?");
  }
  // Clearing print leaves no closure that points at the local string once it is gone; later code
  // sees print as nil, not the standard one.
  lua_pushnil(L_);
  lua_setglobal(L_, "print");
  lua_settop(L_, top);
  return out;
}

void TakeOwnStacks(TestState& s) {
  // One more, so a suspended one is there to displace on the shared stack.
  s.Run("lcs_held = {} for i = 1, " + std::to_string(lcs_ownstacks() + 1) +
        " do local co = coroutine.create(function() coroutine.yield() end)\n"
        "  coroutine.resume(co) lcs_held[i] = co end");
}
