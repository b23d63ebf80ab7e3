// A stop of a Lua state (lua_stop.h): every later loop step, function entry
// and return of its threads raises the stop's message, with no error handler
// run for it; other states run on, and lua_close lifts it.
#include <gtest/gtest.h>

#include <string>

#include "lua_state.h"
#include "script-language/lua_stop.h"

namespace {

int Stop(lua_State* L) {
  lua_stop(L, "halt");
  return 0;
}

// A C function, which the stop does not stop: keeps its arguments' text.
std::string recorded;
int Record(lua_State* L) {
  recorded.clear();
  for (int i = 1; i <= lua_gettop(L); i++) {
    const char* text = lua_tostring(L, i);
    recorded += std::string(i > 1 ? " " : "") + (text ? text : lua_typename(L, lua_type(L, i)));
  }
  return 0;
}

TEST(LuaStop, StopsEveryLaterStepOfItsStateOnlyWithoutErrorHandlers) {
  TestState stopped, other;
  lua_register(stopped.L(), "stop", Stop);
  lua_register(stopped.L(), "record", Record);
  EXPECT_EQ(stopped.Run("stop()\n"
                        "record(xpcall(function()\n"
                        "  while true do end\n"
                        "end, function(m) return 'handled: ' .. m end))"),
            "error: chunk:3: halt");  // the chunk's own return
  EXPECT_EQ(recorded, "boolean chunk:3: halt");
  // Each raise after the first names where the first came from.
  EXPECT_EQ(stopped.Run("print('not run')"), "error: chunk:3: halt");
  EXPECT_EQ(other.Run("local n = 0 for i = 1, 100 do n = n + i end print(n)"), "5050\n");
  stopped.Close();
  EXPECT_EQ(lstop_target, nullptr);
}

}  // namespace
