// Lua's own sample programs, shipped in its source package, must run on our
// interpreter as they do on stock Lua.
#include <gtest/gtest.h>

#include "lua_run.h"

namespace {

// One sample run: its file in the samples folder, its arguments, its standard input, and the exit
// code it must end with. Output is checked only for containing must_contain, never for equality.
struct Sample {
  const char* file;
  std::vector<std::string> args;
  const char* input;
  int exit_code;
  const char* must_contain;
};

std::string Samples() { return LUA_SAMPLES; }

// gtest prints a parameter through PrintTo, so failure messages name the sample's file.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.file; }

class LuaSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(LuaSamples, Runs) {
  const Sample& s = GetParam();
  std::string dir = MakeTempDir();
  // Each sample runs in its own empty folder, which is removed afterwards together with any files
  // the sample writes there.
  LuaRun run = RunLuaFileIn(dir, Samples() + "/" + s.file, s.args, s.input);
  RemoveTree(dir);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_code, s.exit_code) << run.output;
  EXPECT_NE(run.output.find(s.must_contain), std::string::npos) << run.output;
}

// readonly.lua is the one case that must exit with 1, its output naming the global it refused to
// redefine.
const Sample kSamples[] = {
    {"bisect.lua", {}, "", 0, "after 20 steps, root is 1.3247179985046387"},
    {"cf.lua", {}, "", 0, "F 104 106 108"},
    {"echo.lua", {"one", "two"}, "", 0, "2\ttwo"},
    {"env.lua", {}, "", 0, "\t"},
    {"factorial.lua", {}, "", 0, "16! = 20922789888000"},
    {"fib.lua", {}, "", 0, "cached\t24\t46368"},
    {"fibfor.lua", {}, "", 0, "987"},
    {"globals.lua", {}, "\t1\t[3]\tSETGLOBAL\t0 -1\t; counter\n", 0, "counter\t3*"},
    {"hello.lua", {}, "", 0, "Hello world, from Lua 5.1!"},
    {"life.lua", {}, "", 0, "Life - generation 2000"},
    {"printf.lua", {}, "", 0, "Hello there from Lua 5.1"},
    {"readonly.lua", {}, "", 1, "cannot redefine global variable `y'"},
    {"sieve.lua", {}, "", 0, "997"},
    {"sort.lua", {}, "", 0, "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
    {"table.lua", {}, "b 2\na 1\nb 3\n", 0, "a:"},
    {"trace-calls.lua", {}, "", 0, ">>>"},
    {"trace-globals.lua", {}, "", 0, "a is now 10 (was 1)"},
    {"xd.lua", {}, "abc\n", 0, "61 62 63 0A"},
};

// Test names may hold only letters, digits and underscores, so any other character becomes '_':
// "trace-calls.lua" becomes "trace_calls_lua".
INSTANTIATE_TEST_SUITE_P(Debian, LuaSamples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// luac.lua dumps a chunk; the interpreter then loads the precompiled form.
TEST(LuaSamplesLuac, DumpedChunkRunsAgain) {
  std::string dir = MakeTempDir();
  // The program uses continue, so the dialect's loop has to survive the dump and the reload: i = 4
  // is skipped, and 1 + 2 + 3 + 5 gives 11.
  WriteFile(dir + "/prog.lua",
            "local s = 0 for i = 1, 5 do if i == 4 then continue end s = s + i end print('sum', s)");
  LuaRun dump = RunLuaFileIn(dir, Samples() + "/luac.lua", {"prog.lua"});
  EXPECT_EQ(dump.exit_code, 0) << dump.output;
  // Runs the dumped chunk, which the interpreter must take in its precompiled form from the run
  // folder.
  LuaRun run = RunLuaFileIn(dir, "luac.out");
  RemoveTree(dir);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "sum\t11\n");
}

}  // namespace
