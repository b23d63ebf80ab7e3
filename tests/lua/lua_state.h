// An in-process Lua state with the standard libraries and a print that
// collects its output, for tests that look inside the process.
#pragma once

#include <initializer_list>
#include <string>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

class TestState {
 public:
  TestState();
  // Opens only the given libraries (their luaopen_ functions).
  explicit TestState(std::initializer_list<lua_CFunction> openers);
  ~TestState();
  TestState(const TestState&) = delete;
  TestState& operator=(const TestState&) = delete;

  lua_State* L() const { return L_; }
  // Runs a chunk; returns what it printed, or "error: <message>" when it
  // failed to compile or run. The Lua stack is left as it was.
  std::string Run(const std::string& chunk);
  void Close();

 private:
  lua_State* L_;
};

// Takes every C stack of its own that the coroutine layer gives this OS
// thread's coroutines (with suspended coroutines kept in the state), so the
// coroutines a test makes next share stacks and displace each other.
void TakeOwnStacks(TestState& s);
