// The script interface's openers in their order, and the engine functions
// beside the published interface: the file loader through the scripts, the
// stack dump, the log's printing rule and the virtual-screen conversions.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "Vund/source/Base.h"
#include "system_fixture.h"
#include "torvy/core.h"
#include "torvy/hooks.h"
#include "torvy/script_call.h"
#include "torvy/script_interface.h"
#include "torvy/script_random.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

namespace {

std::vector<std::string> gLog;  // the messages, without prefix and newline
// Kept for the checks, and on standard error for the death tests.
void Record(const std::string& line) {
  size_t start = line.find("] ");
  std::string message = line.substr(start == std::string::npos ? 0 : start + 2);
  if (!message.empty() && message.back() == '\n') message.pop_back();
  gLog.push_back(message);
  fprintf(stderr, "%s", line.c_str());
}

// The host's state L with the standard libraries and one script.
class HostState : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    LogToFunction(Record, false);
    L = luaL_newstate();
    luaL_openlibs(L);
  }
  void TearDown() override {
    lua_close(L);
    L = nullptr;
  }
  void Run(const char* source) { ASSERT_EQ(luaL_dostring(L, source), 0) << lua_tostring(L, -1); }
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(none)";
    lua_pop(L, 1);
    return value;
  }
};

TEST_F(HostState, LoadfileHandsThePathToTheScripts) {
  Run("function core__loadfile(path, more) asked, extra = path, tostring(more) end");
  loadfile(std::string("data/a\0b.lua", 12));
  lua_getglobal(L, "asked");
  size_t length = 0;
  const char* asked = lua_tolstring(L, -1, &length);
  EXPECT_EQ(std::string(asked, length), std::string("data/a\0b.lua", 12));
  lua_pop(L, 1);
  EXPECT_EQ(Global("extra"), "nil");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HostState, LoadfileEndsTheProgramOnAScriptError) {
  Run("function core__loadfile(path) error('no such file ' .. path, 0) end");
  EXPECT_EXIT(loadfile("gone.lua"), ::testing::KilledBySignal(SIGKILL),
              "Error at .* - 0\n.*no such file gone.lua");
  Run("core__loadfile = nil");
  EXPECT_EXIT(loadfile("gone.lua"), ::testing::KilledBySignal(SIGKILL),
              "attempt to call a nil value");
}

TEST_F(HostState, StackDumpLogsEveryValueByItsType) {
  lua_pushstring(L, "text");
  lua_pushnumber(L, 2.5);
  lua_pushboolean(L, 0);
  lua_pushnil(L);
  lua_newtable(L);
  stackDump(L);
  EXPECT_EQ(gLog, (std::vector<std::string>{"stackdump", "  1: string text", "  2: number 2.5",
                                            "  3: boolean false", "  4: nil", "  5: table"}));
  // Nothing is converted or left behind.
  EXPECT_EQ(lua_gettop(L), 5);
  EXPECT_EQ(lua_type(L, 2), LUA_TNUMBER);
  gLog.clear();
  lua_settop(L, 0);
  stackDump(L);
  EXPECT_EQ(gLog, std::vector<std::string>{"stackdump"});
}

TEST(Ods, PrintsByTheLogHooksRule) {
  const struct {
    const char* line;
    const char* printed;
  } cases[] = {{"line\n", "line\n"}, {"plain", "plain\n"}, {"", "\n"}, {"two\n\n", "two\n\n"}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    ods(c.line);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.line;
  }
}

// Lua's own print and math.random would be back if the replacing openers ran
// before the libraries they replace.
TEST(ScriptOpeners, ReplaceLuasOwnFunctionsAfterOpeningThem) {
  lua_State* state = luaL_newstate();
  open_script_interface(state);
  EXPECT_EQ(lua_gettop(state), 0);
  const struct {
    const char* library;  // null for a global
    const char* name;
    lua_CFunction engine;
  } cases[] = {{nullptr, "print", print_to_log},
               {"math", "random", lagged_random},
               {"math", "randomseed", lagged_randomseed}};
  for (const auto& c : cases) {
    if (c.library != nullptr) {
      lua_getglobal(state, c.library);
      lua_getfield(state, -1, c.name);
    } else {
      lua_getglobal(state, c.name);
    }
    EXPECT_EQ(lua_tocfunction(state, -1), c.engine) << c.name;
    lua_settop(state, 0);
  }
  ASSERT_EQ(luaL_dostring(state, "return gl.Begin ~= nil and class ~= nil and Text_Make ~= nil"), 0)
      << lua_tostring(state, -1);
  EXPECT_TRUE(lua_toboolean(state, -1));
  lua_close(state);
}

class VirtualScreen : public SystemTest {};

TEST_F(VirtualScreen, ScalesToTheWindow) {
  EXPECT_FLOAT_EQ(cvx(0), 0);
  EXPECT_FLOAT_EQ(cvx(320), 512);
  EXPECT_FLOAT_EQ(cvx(640), 1024);
  EXPECT_FLOAT_EQ(cvy(240), 384);
  EXPECT_FLOAT_EQ(cvy(480), 768);
  EXPECT_FLOAT_EQ(cvy(-48), -76.8f);
}

}  // namespace
