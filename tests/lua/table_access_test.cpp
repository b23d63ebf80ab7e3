// Table reads and writes (t.k, t[k], globals, obj:method(), t.k = v) take a
// shortcut in the interpreter loop when the key is present; every other
// access must still see __index and __newindex, raise the same errors and
// behave as in stock Lua.
#include <gtest/gtest.h>

#include "lua_run.h"
#include "script_files.h"

namespace {

TEST(TableAccess, BehavesAsInStockLua) {
  std::string program = ReadProgram("table_access.lua");
  LuaRun ours = RunLua(program);
  LuaRun stock = RunLua(program, {}, "", kStockLua);
  EXPECT_EQ(ours.exit_code, 0) << ours.output;
  EXPECT_EQ(ours.output, ReadText("table_access.out"));
  EXPECT_EQ(ours.output, stock.output);
}

}  // namespace
