// The gl fuzz target's folds of costly counts, on the stack as the target
// builds a call: the gl function, then its arguments.
#include "gl_args.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "torvy/GlBind_common.h"
#include "torvy/GlBind_ext.h"

extern "C" {
#include "lauxlib.h"
#include "lualib.h"
}

namespace {

// The values from `from` to the top, as a script would write them.
std::string Describe(lua_State* L, int from) {
  std::string text;
  for (int i = from; i <= lua_gettop(L); i++) {
    if (i != from) text += ", ";
    switch (lua_type(L, i)) {
      case LUA_TNUMBER: {
        char number[32];
        snprintf(number, sizeof(number), "%.14g", lua_tonumber(L, i));
        text += number;
        break;
      }
      case LUA_TSTRING: text += std::string("\"") + lua_tostring(L, i) + "\""; break;
      case LUA_TBOOLEAN: text += lua_toboolean(L, i) ? "true" : "false"; break;
      default: text += lua_typename(L, lua_type(L, i));
    }
  }
  return text;
}

TEST(GlFuzzFolds, CostlyCountsAreFoldedAndTheRestIsLeft) {
  struct Case {
    const char* function;
    const char* args;  // a Lua expression list
    const char* after;
  } cases[] = {
      // Counts the binding grants, folded under 64; past its cap they stay
      // and are refused.
      {"GenTextures", "1000001", "1"},
      {"GenTextures", "1048576", "0"},
      {"GenTextures", "1048577", "1048577"},
      {"GenTextures", "64", "0"},
      {"GenTextures", "63", "63"},
      {"GenTextures", "-5", "-5"},
      {"GenTextures", "1000001, 'x', 5", "1, \"x\", 5"},
      {"GenTextures", "'1000001'", "\"1000001\""},
      {"GenTextures", "", ""},
      {"GenLists", "1000001", "1"},
      {"GenLists", "1000001, 1000001", "1, 1000001"},
      // The range, not the first name.
      {"DeleteLists", "1000001, 1000001", "1000001, 1"},
      {"DeleteLists", "1, 1000001, true", "1, 1, true"},
      {"DeleteLists", "1000001", "1000001"},
      {"DeleteLists", "1000001, 1048577", "1000001, 1048577"},
      // Buffer sizes, folded under 4096.
      {"SelectBuffer", "10000", "1808"},
      {"SelectBuffer", "4096", "4096"},
      {"FeedbackBuffer", "10000, 'GL_2D'", "1808, \"GL_2D\""},
      {"FeedbackBuffer", "'GL_2D', 10000", "\"GL_2D\", 10000"},
      // Other calls keep their arguments.
      {"DeleteTextures", "1000001", "1000001"},
      {"PointSize", "1000001, 1000001", "1000001, 1000001"},
  };
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  luaopen_opengl_ext(L);
  lua_settop(L, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("gl.") + c.function + "(" + c.args + ")");
    lua_settop(L, 0);
    lua_getglobal(L, "gl");
    lua_getfield(L, -1, c.function);
    // The case's own name is one of the table's, as the target finds it.
    ASSERT_TRUE(lua_isfunction(L, -1));
    ASSERT_EQ(luaL_loadstring(L, (std::string("return ") + c.args).c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
    const int n = lua_gettop(L) - 2;
    KeepBufferSmall(L, c.function, n);
    KeepNamesFew(L, c.function, n);
    EXPECT_EQ(lua_gettop(L), n + 2);
    EXPECT_TRUE(lua_isfunction(L, 2));
    EXPECT_EQ(Describe(L, 3), c.after);
  }
  lua_close(L);
}

}  // namespace
