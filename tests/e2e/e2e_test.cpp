// The engine executable on small game folders. Each case copies a game into
// a fresh folder with the font and a stub reporter, runs the engine there and
// reads its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "ending_steps.h"
#include "game_run.h"
#include "png_shot.h"

namespace fs = std::filesystem;

namespace {

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    LinkTestFont(dir_);
    WriteStubReporter(dir_);
  }
  void TearDown() override {
    if (!dump_.empty()) unlink(dump_.c_str());
    RemoveTree(dir_);
  }

  // The game's files, and the engine's own scripts in its torvy/ folder.
  void Use(const std::string& game, bool engine_scripts = false) {
    CopyGame(GAMES, game, dir_);
    CopyCommonData(GAMES, dir_);
    if (engine_scripts) CopyEngineScripts(ENGINE_SCRIPTS, dir_);
  }

  // Places one fixture file of a game at a path of the game folder.
  void Place(const std::string& fixture, const std::string& path) {
    fs::create_directories(fs::path(dir_ + "/" + path).parent_path());
    fs::copy_file(std::string(GAMES) + "/" + fixture, dir_ + "/" + path);
  }

  GameRun Start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    args.insert(args.begin(), ENGINE);
    env.push_back(std::string("CLOSE_WINDOW=") + CLOSE_WINDOW);
    GameRun run = RunGame(args, dir_, env);
    if (!run.dump.empty()) dump_ = run.dump;
    return run;
  }

  // The reporter's arguments after its own name.
  std::vector<std::string> ReporterArgs() {
    std::vector<std::string> args = ::ReporterArgs(dir_);
    if (!args.empty()) args.erase(args.begin());
    return args;
  }

  std::string dir_;
  std::string dump_;
};

// ---- Start-up, callbacks, exit ----

TEST_F(Game, CallbacksRunInOrderAndTriggerExitEndsCleanly) {
  Use("callbacks");
  GameRun r = Start({"--noaddr2line", "one", "two"});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.Has("path: " + fs::canonical(dir_).string())) << r.child.output;
  EXPECT_TRUE(r.Has("Miramo.ttf"));
  // The stage chunk gets the platform, the program and what the flags left.
  EXPECT_TRUE(r.Has(std::string("stage\tlinux\t") + ENGINE + "\tone\ttwo")) << r.child.output;
  EXPECT_TRUE(r.Has("1\tnil\tx"));
  EXPECT_TRUE(r.Has("globals\ttrue\tnil"));
  // Nothing was held at the first start.
  EXPECT_FALSE(r.Has("de_fuckshit\tkept"));
  // Drawing (render) happens inside the frame, before its UI_Loop and gcstep;
  // a new generic_wrap carries every call after it is set.
  EXPECT_TRUE(r.InOrder({"render\t0", "UI_Loop\tnumber\ttrue", "gcstep\t1", "render\t1",
                         "UI_Loop\tnumber\ttrue", "wrapped again", "gcstep\t2",
                         "wrapped again", "render\t2", "wrapped again",
                         "UI_Loop\tnumber\ttrue", "wrapped again", "gcstep\t3",
                         "wrapped again", "fuckshit", "lua closing", "lua closed",
                         "exiting"}))
      << r.child.output;
  EXPECT_EQ(r.Count("UI_Loop\tnumber\ttrue"), 3);
}

// ---- Script errors end in the failure path ----

struct ErrorCase {
  const char* where;
  const char* how;
  const char* message;  // a piece of the logged error
  bool crash_line;      // "Crash" before the message (UI_Loop, gcstep)
  int tokens_taken;     // calls of fuckshit
  const char* trace;    // the levels below error's; null: no traceback
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.where << " " << c.how; }

class ScriptErrors : public Game, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, EndInTheFailurePath) {
  const ErrorCase& c = GetParam();
  Use("errors", true);
  GameRun r = Start({c.where, c.how});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  EXPECT_TRUE(r.HasPiece(c.message)) << r.child.output;
  EXPECT_EQ(r.Has("Crash"), c.crash_line) << r.child.output;
  EXPECT_EQ(r.Count("token taken"), c.tokens_taken) << r.child.output;
  EXPECT_TRUE(r.HasPiece("Error at torvy/core.cpp:")) << r.child.output;
  // The engine's wrap.lua adds the levels down to the callback, and none of its own.
  if (c.trace != nullptr) {
    EXPECT_TRUE(r.HasPiece(std::string(c.message) +
                           "\nstack traceback:\n\t[C]: in function 'error'\n" + c.trace + "\n"))
        << r.child.output;
  } else {
    EXPECT_FALSE(r.HasPiece("stack traceback")) << r.child.output;
  }
  EXPECT_FALSE(r.HasPiece("wrap.lua:")) << r.child.output;
  std::vector<std::string> args = ReporterArgs();
  ASSERT_EQ(args.size(), 6u) << r.child.output;
  EXPECT_EQ(args[3], "torvy/core.cpp");
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, ScriptErrors,
    ::testing::Values(
        ErrorCase{"UI_Loop", "string", "data/stage.lua:9: boom in UI_Loop", true, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:24: in function 'UI_Loop'"},
        ErrorCase{"gcstep", "string", "boom in gcstep", true, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:31: in function 'gcstep'"},
        ErrorCase{"render", "string", "boom in render", false, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:32: in function 'render'"},
        ErrorCase{"UI_Key", "string", "boom in UI_Key", false, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:33: in function 'UI_Key'"},
        ErrorCase{"stage", "string", "boom in stage", false, 0,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:12: in main chunk"},
        ErrorCase{"fuckshit", "string", "boom in fuckshit", false, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:17: in function 'fuckshit'"},
        ErrorCase{"de_fuckshit", "string", "boom in de_fuckshit", false, 1,
                  "\tdata/stage.lua:9: in function 'fail'\n"
                  "\tdata/stage.lua:20: in function 'de_fuckshit'"},
        ErrorCase{"UI_Loop", "table", "(error object is a table value)", true, 1, nullptr},
        ErrorCase{"render", "nil", "(error object is a nil value)", false, 1, nullptr},
        ErrorCase{"stage", "table", "(error object is a table value)", false, 0, nullptr}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
      return std::string(info.param.where) + "_" + info.param.how;
    });

// ---- Engine checks that fail inside a script's call ----

struct CheckCase {
  const char* where;
  const char* check;    // the start of the "Error at" line
  const char* earlier;  // a piece of the output before that line; null: none asked
  std::vector<std::string> between;  // the lines after it, up to "End of stack"
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.where; }

// The lines after the first that starts with `start`, up to "End of stack";
// the empty ones that a message's own newline leaves on the log are left out.
std::vector<std::string> LinesBetween(const std::vector<std::string>& lines,
                                      const std::string& start) {
  auto from = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0;
  });
  if (from == lines.end()) return {"(no line " + start + ")"};
  auto to = std::find(from, lines.end(), "End of stack");
  if (to == lines.end()) return {"(no End of stack)"};
  std::vector<std::string> between;
  std::copy_if(from + 1, to, std::back_inserter(between),
               [](const std::string& line) { return !line.empty(); });
  return between;
}

class FailedChecks : public Game, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedChecks, NameTheScriptsPlaceOnTheLogAndInTheDump) {
  const CheckCase& c = GetParam();
  Use("checks", true);
  GameRun r = Start({c.where});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  ASSERT_FALSE(r.dump.empty()) << r.child.output;
  EXPECT_EQ(LinesBetween(r.lines, c.check), c.between) << r.child.output;
  std::string dump = ReadFile(r.dump);
  EXPECT_EQ(LinesBetween(LogMessages(dump), c.check), c.between) << dump;
  if (c.earlier != nullptr) {
    size_t earlier = r.child.output.find(c.earlier);
    EXPECT_LT(earlier, r.child.output.find(c.check)) << r.child.output;
  }
  EXPECT_EQ(ReporterArgs().size(), 6u) << r.child.output;
}

const char kPollFailed[] = "Error at torvy/key_names.cpp:";
const char kInEngine[] = "\t[C]: in function 'IsKeyDownFrame'";
const char kInPoll[] = "\tdata/stage.lua:5: in function 'poll'";
const char kInStep[] = "\tdata/stage.lua:9: in function 'step'";

// A recursion of 30 levels shows its first 12 levels and its last 10.
std::vector<std::string> DeepTrace() {
  std::vector<std::string> lines = {"stack traceback:", kInEngine, kInPoll};
  for (int i = 0; i < 10; i++) lines.push_back("\tdata/stage.lua:12: in function 'deep'");
  lines.push_back("\t...");
  for (int i = 0; i < 9; i++) lines.push_back("\tdata/stage.lua:12: in function 'deep'");
  lines.push_back("\tdata/stage.lua:29: in function 'UI_Loop'");
  return lines;
}

// The traceback of a recursion whose levels are `levels` in all: the engine's
// function, poll, the recursion and UI_Loop. Up to 22 levels are shown
// whole; from 23 on the first 12 and the last 10.
std::vector<std::string> RecursionTrace(int levels) {
  const char kInDeep[] = "\tdata/stage.lua:12: in function 'deep'";
  std::vector<std::string> lines = {"stack traceback:", kInEngine, kInPoll};
  int recursion = levels - 3;
  if (levels <= 22) {
    lines.insert(lines.end(), recursion, kInDeep);
  } else {
    lines.insert(lines.end(), 10, kInDeep);
    lines.push_back("\t...");
    lines.insert(lines.end(), 9, kInDeep);
  }
  lines.push_back("\tdata/stage.lua:30: in function 'UI_Loop'");
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    InScriptCalls, FailedChecks,
    ::testing::Values(
        CheckCase{"stage", kPollFailed, nullptr,
                  {"stack traceback:", kInEngine, "\tdata/stage.lua:14: in main chunk"}},
        CheckCase{"callback", kPollFailed, nullptr,
                  {"stack traceback:", kInEngine, kInPoll, kInStep,
                   "\tdata/stage.lua:23: in function 'UI_Loop'"}},
        // A coroutine's own levels, down to its body.
        CheckCase{"coroutine", kPollFailed, nullptr,
                  {"stack traceback:", kInEngine, kInPoll,
                   "\tdata/stage.lua:9: in function <data/stage.lua:8>"}},
        CheckCase{"plain_coroutine", kPollFailed, nullptr,
                  {"stack traceback:", kInEngine, kInPoll,
                   "\tdata/stage.lua:9: in function <data/stage.lua:8>"}},
        // The framework's assertion ends in the host's fatal hook.
        CheckCase{"above_ascii", "Error at torvy/hooks.cpp:",
                  "FATAL EXPLOSION OF FAILURE: Assertion failed on line #",
                  {"stack traceback:", kInEngine, kInPoll, kInStep,
                   "\tdata/stage.lua:23: in function 'UI_Loop'"}},
        CheckCase{"stack_entry", "Error at torvy/traceback.cpp:", nullptr,
                  {"stack traceback:", "\t[C]: in function 'get_stack_entry'",
                   "\tdata/stage.lua:26: in function 'UI_Loop'"}},
        // A finaliser that the collector runs inside the script's call.
        CheckCase{"finaliser", kPollFailed, nullptr,
                  {"stack traceback:", kInEngine, kInPoll, kInStep,
                   "\tdata/stage.lua:16: in function <data/stage.lua:16>",
                   "\t[C]: in function 'collectgarbage'",
                   "\tdata/stage.lua:27: in function 'UI_Loop'"}},
        CheckCase{"deep", kPollFailed, nullptr, DeepTrace()},
        CheckCase{"levels_22", kPollFailed, nullptr, RecursionTrace(22)},
        CheckCase{"levels_23", kPollFailed, nullptr, RecursionTrace(23)},
        // After the callback returned with a Lua error: as before, no script's place.
        CheckCase{"outside", "Error at torvy/core.cpp:", "boom outside", {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.where; });

// ---- A game's own globals and guards ----

// The engine's wrap.lua hands every callback its arguments and every error its
// message, place and traceback, whatever the game gives the globals it uses.
class OwnGlobals : public Game, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnGlobals, CallbacksGetTheirArgumentsAndErrorsTheirTraceback) {
  Use("globals", true);
  GameRun r = Start({GetParam()});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  EXPECT_EQ(r.Count("UI_Loop\tms"), 3) << r.child.output;
  EXPECT_EQ(r.Count("UI_Loop\tno ms"), 0) << r.child.output;
  EXPECT_TRUE(r.HasPiece("Crash\n")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("data/stage.lua:29: attempt to index local 'nothing' (a nil value)\n"
                         "stack traceback:\n\tdata/stage.lua:29: in function 'UI_Loop'\n"))
      << r.child.output;
  EXPECT_FALSE(r.HasPiece("error in error handling")) << r.child.output;
  EXPECT_EQ(r.Count("still running"), 0) << r.child.output;
}

INSTANTIATE_TEST_SUITE_P(Replaced, OwnGlobals,
                         ::testing::Values("select", "unpack", "error", "type", "tostring",
                                           "debug", "table", "pairs"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Reading an undeclared global raises: the engine reads its optional ones
// (the profiler) without asking the guard, at every close of the state.
TEST_F(Game, AGameThatGuardsItsGlobalsReloadsAndEndsNormally) {
  Use("strict", true);
  GameRun r = Start();
  EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"load\t1", "taken\t1", "lua closing", "load\t2", "taken\t2",
                         "lua closing", "load\t3", "taken\t3", "lua closing", "exiting"}))
      << r.child.output;
  EXPECT_FALSE(r.HasPiece("Error at")) << r.child.output;
}

// The host's own reads of Lua go through the protected path: a guard that
// raises there ends in the failure path with its message, not in Lua's panic.
TEST_F(Game, AWrapThatLocksTheGlobalsEndsInTheFailurePath) {
  Use("locked", true);
  GameRun r = Start();
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  EXPECT_FALSE(r.HasPiece("PANIC")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("new global 'file_err' refused")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("Error at torvy/core.cpp:")) << r.child.output;
  EXPECT_FALSE(r.dump.empty()) << r.child.output;
}

TEST_F(Game, AProfilerThatFailsAtTheCloseSaysWhy) {
  Use("exits", true);
  GameRun r = Start({"profile_fails"});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  size_t message = r.child.output.find(": the profiler broke\n");
  ASSERT_NE(message, std::string::npos) << r.child.output;
  EXPECT_LT(message, r.child.output.find("Error at torvy/core.cpp:")) << r.child.output;
}

// A game that keeps its globals in a table of its own behind _G's
// metamethods: the engine reads the ones it looks for as the game sees them.
// With a guard, a name that was never set raises when read.
class ProxyGlobals : public Game, public ::testing::WithParamInterface<bool> {
 protected:
  GameRun StartProxy(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    if (GetParam()) env.push_back("GUARD=1");
    return Start(args, env);
  }
};

TEST_P(ProxyGlobals, TheGamesProfilerIsStoppedAndWritesItsProfile) {
  Use("proxy", true);
  GameRun r = StartProxy();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.Has("profiler is\tthe game's own")) << r.child.output;
  EXPECT_TRUE(r.InOrder({"profiler stopped", "report into\tfile", "lua closing", "exiting"}))
      << r.child.output;
  std::vector<std::string> profiles;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("profile_", 0) == 0) profiles.push_back(entry.path().string());
  }
  ASSERT_EQ(profiles.size(), 1u) << r.child.output;
  EXPECT_EQ(ReadFile(profiles[0]), "the proxy game's profile\n");
}

TEST_P(ProxyGlobals, AStageThatDoesNotLoadShowsLuasMessage) {
  Use("proxy", true);
  fs::remove(dir_ + "/data/stage.lua");
  Place("fallbacks/stage_broken.lua", "data/stage.lua");
  Place("fallbacks/stage.lua", "stage.lua");
  GameRun r = StartProxy();
  EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"data/stage.lua failed: data/stage.lua:2: ')' expected (to close '(' "
                         "at line 1) near '<eof>'",
                         "stage ran", "exiting"}))
      << r.child.output;
  EXPECT_FALSE(r.HasPiece("[string")) << r.child.output;
}

// The engine's own callbacks among the game's globals: the traceback still
// names the level of the callback as the engine called it.
TEST_P(ProxyGlobals, ACallbacksErrorNamesTheCallback) {
  Use("proxy", true);
  GameRun r = StartProxy({"fail"}, {"PROXY_FIRST=1"});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  EXPECT_TRUE(r.HasPiece("data/stage.lua:12: attempt to index local 'nothing' (a nil value)\n"
                         "stack traceback:\n\tdata/stage.lua:12: in function 'step'\n"
                         "\tdata/stage.lua:15: in function 'UI_Loop'\n"))
      << r.child.output;
}

INSTANTIATE_TEST_SUITE_P(Globals, ProxyGlobals, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Guarded" : "Open");
                         });

// ---- Where the scripts are looked for ----

struct LoadCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // fixture, path
  bool engine_scripts;
  std::vector<std::string> lines;  // in order
  const char* error;               // a piece of the error; null when it runs
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ScriptLoading : public Game, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ScriptLoading, FollowsTheFallbacks) {
  const LoadCase& c = GetParam();
  for (const auto& file : c.files) Place(std::string("fallbacks/") + file.first, file.second);
  if (c.engine_scripts) CopyEngineScripts(ENGINE_SCRIPTS, dir_);
  GameRun r = Start();
  EXPECT_TRUE(r.InOrder(c.lines)) << r.child.output;
  // Every attempt on a file that is there but fails says why; absent ones say nothing.
  auto failed = [](const std::string& line) { return line.find(" failed: ") != std::string::npos; };
  EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(), failed),
            std::count_if(c.lines.begin(), c.lines.end(), failed))
      << r.child.output;
  if (c.error == nullptr) {
    EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
  } else {
    EXPECT_TRUE(r.Crashed()) << r.child.output;
    EXPECT_TRUE(r.HasPiece(c.error)) << r.child.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, ScriptLoading,
    ::testing::Values(
        LoadCase{"DataFirst",
                 {{"wrap_data.lua", "data/wrap.lua"}, {"stage.lua", "data/stage.lua"}},
                 true, {"wrap from data", "stage ran", "exiting"}, nullptr},
        LoadCase{"EngineWrapAndStageInTheGameFolder", {{"stage.lua", "stage.lua"}}, true,
                 {"stage ran", "exiting"}, nullptr},
        LoadCase{"BrokenDataWrapFallsBack",
                 {{"wrap_broken.lua", "data/wrap.lua"}, {"stage.lua", "data/stage.lua"}},
                 true, {"data/wrap.lua failed: data/wrap.lua:2: broken wrap", "stage ran", "exiting"}, nullptr},
        LoadCase{"NoWrapAnywhere", {{"stage.lua", "data/stage.lua"}}, false, {},
                 "cannot open torvy/wrap.lua"},
        LoadCase{"StageInTorvy", {{"stage.lua", "torvy/stage.lua"}}, true,
                 {"stage ran", "exiting"}, nullptr},
        LoadCase{"BrokenDataStageFallsBack",
                 {{"stage_broken.lua", "data/stage.lua"}, {"stage.lua", "stage.lua"}}, true,
                 {"data/stage.lua failed: data/stage.lua:2: ')' expected (to close '(' at line 1) near '<eof>'", "stage ran", "exiting"}, nullptr},
        // The syntax error comes first, before the last fallback's own message.
        LoadCase{"OnlyABrokenStage", {{"stage_broken.lua", "data/stage.lua"}}, true,
                 {"data/stage.lua failed: data/stage.lua:2: ')' expected (to close '(' at line 1) near '<eof>'"}, "cannot open stage.lua"},
        LoadCase{"BrokenStagesEverywhere",
                 {{"stage_broken.lua", "data/stage.lua"}, {"stage_broken.lua", "torvy/stage.lua"},
                  {"stage_broken.lua", "stage.lua"}},
                 true, {"data/stage.lua failed: data/stage.lua:2: ')' expected (to close '(' at line 1) near '<eof>'", "torvy/stage.lua failed: torvy/stage.lua:2: ')' expected (to close '(' at line 1) near '<eof>'"},
                 "stage.lua:2: ')' expected"},
        LoadCase{"NoStage", {}, true, {}, "cannot open stage.lua"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// ---- Reload, keys, the interface, the ways out ----

TEST_F(Game, F12ReloadsAndTheTokenSurvives) {
  Use("reload", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"load\t1", "taken\t1", "lua closing", "lua closed", "load\t2",
                         "handed back\t42", "taken\t2", "load\t3", "handed back\t42",
                         "taken\t3", "exiting"}))
      << r.child.output;
  // Nothing is handed back at the very first start.
  EXPECT_LT(r.IndexOf("load\t1"), r.IndexOf("handed back\t42"));
  EXPECT_EQ(r.Count("handed back\t42"), 2) << r.child.output;
}

TEST_F(Game, TheTokenKeepsEveryByte) {
  Use("token_bytes", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  // A token that starts with a zero byte is not empty either.
  EXPECT_TRUE(r.InOrder({"handed back\t97\t0\t98", "handed back\t0\t122", "exiting"}))
      << r.child.output;
}

// A finaliser whose error comes where the host itself calls into Lua: a
// number token made text, the strings of a key, the token handed back, the
// stage's arguments.
struct FinaliserCase {
  const char* where;
  int raise_at;      // the count of the finaliser that raises (see the game's wrap.lua)
  int tokens_taken;  // calls of fuckshit
};

void PrintTo(const FinaliserCase& c, std::ostream* os) { *os << c.where; }

class Finalisers : public Game, public ::testing::WithParamInterface<FinaliserCase> {};

TEST_P(Finalisers, RaisingEndsInTheFailurePathWithTheMessage) {
  const FinaliserCase& c = GetParam();
  Use("finalisers");
  std::string message = "boom in finaliser " + std::to_string(c.raise_at);
  GameRun r = Start({}, {std::string("FINALISER=") + c.where + " " + std::to_string(c.raise_at)});
  ASSERT_TRUE(r.Crashed()) << r.child.output;
  EXPECT_FALSE(r.HasPiece("PANIC")) << r.child.output;
  EXPECT_TRUE(r.HasPiece(message)) << r.child.output;
  EXPECT_TRUE(r.HasPiece("Error at torvy/core.cpp:")) << r.child.output;
  EXPECT_EQ(r.Count("token taken"), c.tokens_taken) << r.child.output;
  ASSERT_FALSE(r.dump.empty()) << r.child.output;
  EXPECT_NE(ReadFile(r.dump).find(message), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    HostCalls, Finalisers,
    ::testing::Values(FinaliserCase{"number_token", 2, 1}, FinaliserCase{"key_strings", 2, 1},
                      FinaliserCase{"token_handed_back", 7, 1},
                      FinaliserCase{"stage_arguments", 2, 0}),
    [](const ::testing::TestParamInfo<FinaliserCase>& info) { return info.param.where; });

TEST_F(Game, KeyEventsAndPollingReachTheScript) {
  Use("keys", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"key\ta\ta\tpress", "key\ta\ta\trelease", "key\tb\tB\tpress",
                         "key\tf2\t\tpress", "key\tf2\t\trelease",
                         "key\tarrow_left\t\tpress", "key\tdelete\t\tpress",
                         "key\t`\t`\tpress", "key\t5\t5\tpress", "key\tescape\t\x1b\tpress",
                         "key\tmouse_left\t\tpress", "key\tmouse_left\t\trelease",
                         "key\tmouse_wheel_down\t\tpress", "key\tenter\t\r\tpress"}))
      << r.child.output;
  // Shift alone and F1 have no name and type nothing.
  for (const std::string& line : r.lines) {
    EXPECT_NE(line.rfind("key\t\t", 0), 0u) << line;
  }
  EXPECT_EQ(r.Count("pressed a"), 1) << r.child.output;
  EXPECT_GE(r.Count("down a"), 1);
  EXPECT_EQ(r.Count("down A"), 0);
  EXPECT_EQ(r.Count("pressed mouse_wheel_down"), 1) << r.child.output;
}

TEST_F(Game, ScriptInterface) {
  Use("interface", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.HasPiece("stack traceback:\n"
                         "\tdata/stage.lua:2: in function 'inner' in frame (menu)\n"
                         "\tdata/stage.lua:3: in function 'outer'\n"
                         "\tdata/stage.lua:4: in main chunk\n"
                         "\t(tail call): ?"))
      << r.child.output;
  EXPECT_TRUE(r.HasPiece("stack traceback:\n"
                         "\tdata/stage.lua:8: in function 'guarded'\n"
                         "\tdata/stage.lua:9: in main chunk\n"
                         "\t(tail call): ?"))
      << r.child.output;
  EXPECT_FALSE(r.HasPiece("ran script code"));
  EXPECT_TRUE(r.Has("data/stage.lua:10: in function 'numbered'")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("true\tstack traceback:\n\t[C]: in function 'pcall'\n"
                         "\tdata/stage.lua:12: in main chunk\n"))
      << r.child.output;
  EXPECT_TRUE(r.HasPiece("\tdata/stage.lua:14: in function 'deep'\n\t...\n"
                         "\tdata/stage.lua:14: in function 'deep'\n"))
      << r.child.output;
  EXPECT_TRUE(r.Has("same size\ttrue\ttrue")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("nil frame\tfalse\tstd::logic_error: 'Text_SetColor needs a "
                         "text frame, not nil'"))
      << r.child.output;
  EXPECT_TRUE(r.HasPiece("no Color\tfalse\tNo matching overload")) << r.child.output;
  EXPECT_TRUE(r.Has("fancy\ttrue"));
  EXPECT_TRUE(r.Has("gl\ttable"));
  EXPECT_TRUE(r.Has("tostring\tfalse\t'tostring' must return a string to 'print'"))
      << r.child.output;
}

// As Lua's own traceback: 22 levels are shown whole; from 23 on the first 11
// and the last 10 (its first part counts the traceback's own level).
TEST_F(Game, AnAnnotatedTracebackIsCutAsLuasOwn) {
  Use("interface", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  // The levels shown before "..." and after it, recursion ever deeper.
  const std::string prefix = "annotated depth\t";
  std::vector<std::string> shown;
  for (const std::string& line : r.lines)
    if (line.rfind(prefix, 0) == 0) shown.push_back(line.substr(line.find('\t', prefix.size()) + 1));
  ASSERT_EQ(shown.size(), 23u) << r.child.output;
  auto last_whole = std::find(shown.begin(), shown.end(), "22\twhole");
  ASSERT_NE(last_whole, shown.end()) << r.child.output;
  ASSERT_NE(last_whole, shown.begin());
  EXPECT_EQ(*(last_whole - 1), "21\twhole");
  ASSERT_NE(last_whole + 1, shown.end());
  for (auto it = last_whole + 1; it != shown.end(); ++it) EXPECT_EQ(*it, "11\t10") << r.child.output;
}

TEST_F(Game, TheStageGetsEveryArgumentOfALongCommandLine) {
  Use("args", true);
  std::vector<std::string> args;
  for (int i = 0; i < 5000; i++) args.push_back("arg" + std::to_string(i));
  GameRun r = Start(args);
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output.substr(0, 2000);
  EXPECT_TRUE(r.Has("args\t5002\targ4999"));
}

TEST_F(Game, TooLongACommandLineIsAClearError) {
  Use("args", true);
  std::vector<std::string> args(9000, "x");
  GameRun r = Start(args);
  EXPECT_TRUE(r.Crashed());
  EXPECT_TRUE(r.Has("9001 arguments are more than the stage script can be handed"))
      << r.child.output.substr(0, 2000);
}

TEST_F(Game, OsExitEndsTheGameLikeTriggerExit) {
  Use("exits", true);
  GameRun r = Start({"os_exit"});
  EXPECT_EQ(r.child.exit_code, 3) << r.child.output;
  EXPECT_TRUE(r.InOrder({"after os.exit", "UI_Loop\t2", "gcstep\t2", "token taken",
                         "lua closed", "exiting"}))
      << r.child.output;
  EXPECT_FALSE(r.Has("UI_Loop\t3"));
}

// Both in one frame, in either order: the status is os.exit's.
struct ExitCase {
  const char* how;
  int status;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.how; }

class ExitStatus : public Game, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStatus, IsOsExitsWhateverElseTheFrameAsked) {
  const ExitCase& c = GetParam();
  Use("exits", true);
  GameRun r = Start({c.how});
  EXPECT_EQ(r.child.exit_code, c.status) << r.child.output;
  EXPECT_TRUE(r.InOrder({"UI_Loop\t2", "token taken", "lua closed", "exiting"})) << r.child.output;
  EXPECT_FALSE(r.Has("UI_Loop\t3")) << r.child.output;
}

INSTANTIATE_TEST_SUITE_P(
    OneFrame, ExitStatus,
    ::testing::Values(ExitCase{"os_exit_then_trigger", 3}, ExitCase{"trigger_then_os_exit", 4}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.how); });

TEST_F(Game, ClosingTheWindowEndsTheLoopAndShutsDown) {
  Use("exits", true);
  GameRun r = Start({"close"});
  EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"UI_Loop\t2", "token taken", "lua closed", "exiting"}))
      << r.child.output;
  EXPECT_FALSE(r.Has("still running"));
  // The frame in which the window went runs no script callback.
  int closed = r.IndexOf("token taken");
  for (int i = r.IndexOf("UI_Loop\t2") + 1; i < closed; i++)
    EXPECT_EQ(r.lines[i].rfind("UI_Loop", 0), std::string::npos) << r.lines[i];
}

// A terminal's Ctrl-C and a session's SIGTERM end the game as closing its
// window does; a second signal, or one that a stuck script keeps from the
// frame loop, ends it at once.
struct SignalCase {
  const char* how;
  int signal;                      // what ended the engine; 0: it exited with 0
  std::vector<std::string> order;  // lines it logged, in this order
  std::string not_logged;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.how; }

class Signals : public Game, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(Signals, EndTheGameAsAClosedWindowOrAtOnce) {
  const SignalCase& c = GetParam();
  Use("signals", true);
  GameRun r = Start({c.how});
  if (c.signal == 0) {
    EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
    // What the game wrote to a file it never closed is in the file.
    EXPECT_EQ(ReadFile(dir_ + "/unclosed.txt"), "every byte");
  } else {
    EXPECT_EQ(r.child.signal, c.signal) << r.child.output;
  }
  EXPECT_TRUE(r.InOrder(c.order)) << r.child.output;
  EXPECT_FALSE(r.Has(c.not_logged)) << r.child.output;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Signals,
    ::testing::Values(
        SignalCase{"INT", 0, {"token taken", "lua closing", "finaliser", "exiting"}, "still running"},
        SignalCase{"TERM", 0, {"token taken", "lua closing", "finaliser", "exiting"}, "still running"},
        SignalCase{"stuck", SIGTERM, {"stuck"}, "token taken"},
        SignalCase{"twice", SIGTERM, {"token taken", "lua closing", "finaliser"}, "exiting"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.how); });

// Ended from outside, the engine in a process group of its own as a terminal
// starts it: the game ends as when its window closes and keeps what it had,
// or, after a second signal, ends at once by it.
struct OutsideCase {
  const char* name;
  const char* how;     // the mode of ending.lua
  const char* steps;   // see ending_steps.h
  int signal;          // what ended the engine; 0: it exited with 0
  bool ignore_sigint;  // as a background job starts
  int notes;           // lines on standard error saying the log's lines are dropped
  // The engine runs with --addr2line, and the failure path's native trace
  // waits in a stand-in of addr2line: it writes failing.txt and waits until
  // release.fifo is opened for writing.
  bool held_trace = false;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class EndedFromOutside : public Game, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(EndedFromOutside, KeepsWhatTheGameHadOrEndsAtOnce) {
  const OutsideCase& c = GetParam();
  Use("signals", true);
  ASSERT_EQ(mkfifo((dir_ + "/release.fifo").c_str(), 0600), 0);
  // Standard output into a pipe when its reader is to go away.
  const bool closes = std::string(c.steps).find("close") != std::string::npos;
  const std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
  std::vector<std::string> args = {ENGINE, c.how}, env;
  if (c.held_trace) {
    fs::create_directory(dir_ + "/bin");
    // Only its first call waits: the trace runs it once for each object. It
    // waits in a process group of its own, for a minute at most: the quit
    // signals are not for it, and it goes even if the test cannot release it.
    WriteFile(dir_ + "/bin/addr2line",
              "#!/bin/sh\n"
              "[ -e failing.txt ] && exit 0\n"
              ": >failing.txt\n"
              "exec timeout -s KILL 60 sh -c 'exec 3<release.fifo'\n",
              true);
    args.insert(args.begin() + 1, "--addr2line");
    env.push_back("PATH=" + dir_ + "/bin:" + getenv("PATH"));
  }
  ChildResult r;
  {
    GroupChild child(args, dir_, env, closes ? "" : out, err, c.ignore_sigint);
    RunEndingSteps(&child, c.steps, [this] { return dir_; });
    EXPECT_TRUE(child.EndsWithin(30000)) << "still running";
    r = child.result();
  }
  // A stand-in the steps did not release would wait on after the engine.
  int release = open((dir_ + "/release.fifo").c_str(), O_WRONLY | O_NONBLOCK);
  if (release >= 0) close(release);
  std::string log = ReadFile(out), errors = ReadFile(err);
  std::smatch m;
  if (std::regex_search(log, m, std::regex("Wrote debug dump to (\\S+)"))) dump_ = m[1];
  if (c.signal == 0) {
    EXPECT_EQ(r.exit_code, 0) << log << errors;
    EndingLeft left = LeftIn(dir_);
    EXPECT_EQ(left.last_line, "last line");
    EXPECT_TRUE(left.finalised);
    std::vector<std::string> lines = LogMessages(log);
    if (!closes) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "exiting"), lines.end()) << log;
    }
  } else {
    EXPECT_EQ(r.signal, c.signal) << log << errors;
  }
  int notes = 0;
  for (size_t at = 0; (at = errors.find("log: standard output is closed", at)) != std::string::npos;
       ++at)
    ++notes;
  EXPECT_EQ(notes, c.notes) << errors;
  // The failure path ran to its end.
  if (c.signal == SIGKILL) {
    EXPECT_FALSE(dump_.empty()) << log;
    EXPECT_EQ(ReporterArgs().size(), 6u) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndedFromOutside,
    ::testing::Values(
        OutsideCase{"INT", "waiting", "await ready.txt, group INT", 0, false, 0},
        OutsideCase{"TERM", "waiting", "await ready.txt, group TERM", 0, false, 0},
        OutsideCase{"HUP", "waiting", "await ready.txt, group HUP", 0, false, 0},
        // To the program and then to its group.
        OutsideCase{"TERM_as_timeout_sends_it", "waiting",
                    "await ready.txt, alone TERM, group TERM", 0, false, 0},
        // A second signal comes 1 s or more after the first.
        OutsideCase{"INT_twice", "slowend",
                    "await ready.txt, group INT, await finalised.txt, running 1200, group INT",
                    SIGINT, false, 0},
        OutsideCase{"HUP_twice", "slowend",
                    "await ready.txt, group HUP, await finalised.txt, running 1200, group HUP",
                    SIGHUP, false, 0},
        // A copy of the first that a busy machine passes on late is the first again.
        OutsideCase{"late_copy", "heldend",
                    "await ready.txt, group TERM, await finalised.txt, running 200, alone TERM,"
                    " release",
                    0, false, 0},
        // An ignored SIGINT stays ignored, before and after the first quit.
        OutsideCase{"INT_ignored", "slowend",
                    "await ready.txt, group INT, running 500, absent finalised.txt, group TERM,"
                    " await finalised.txt, group INT, running 1200, group TERM",
                    SIGTERM, true, 0},
        OutsideCase{"closed_output", "noisy", "await ready.txt, close, running 500, group TERM", 0,
                    false, 1},
        // The failure path runs to its end: dump, reporter, SIGKILL.
        OutsideCase{"failing", "slowfail", "await failing.txt, group TERM, running 2500, release",
                    SIGKILL, false, 0},
        // A second signal there stops a fuckshit() that never returns; the
        // path goes on to its end.
        OutsideCase{"failing_stuck_twice", "stuckfail",
                    "await failing.txt, group TERM, running 2500, group INT", SIGKILL, false, 0},
        // An engine check that fails after a first quit signal, before a
        // frame took it: its path runs to its end, past the 2 s that quit
        // had, and past a second signal (1 s after the first, so no copy).
        OutsideCase{"check_failing", "checkfail", "await failing.txt, running 2500, release",
                    SIGKILL, false, 0, true},
        OutsideCase{"check_failing_twice", "checkfail",
                    "await failing.txt, running 1200, group INT, release", SIGKILL, false, 0, true}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

TEST_F(Game, AProfileThatCannotBeWrittenDoesNotEndTheGame) {
  Use("exits", true);
  // Every name the profile could take in the next minute is a folder.
  long now = time(nullptr);
  for (long t = now; t < now + 60; t++)
    fs::create_directory(dir_ + "/profile_" + std::to_string(t) + ".txt");
  GameRun r = Start({"profile"});
  EXPECT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"token taken", "profiler stopped", "lua closing", "exiting"}))
      << r.child.output;
  EXPECT_TRUE(r.HasPiece("profile not written: profile_")) << r.child.output;
  EXPECT_FALSE(r.HasPiece("report into"));
}

// The numbers after a label in the log lines that begin with it.
std::vector<int> Numbers(const GameRun& r, const std::string& label) {
  std::vector<int> out;
  for (const std::string& line : r.lines) {
    if (line.rfind(label + "\t", 0) != 0) continue;
    std::istringstream in(line.substr(label.size() + 1));
    int n;
    while (in >> n) out.push_back(n);
  }
  return out;
}

TEST_F(Game, TheRandomGeneratorGoesOnAcrossAReloadAndReseeds) {
  Use("random", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  std::vector<int> before = Numbers(r, "before"), after = Numbers(r, "after");
  ASSERT_EQ(before.size(), 3u) << r.child.output;
  ASSERT_EQ(after.size(), 3u) << r.child.output;
  // Reseeding with the first seed repeats the draws from before the reload and after it.
  std::vector<int> whole = before;
  whole.insert(whole.end(), after.begin(), after.end());
  EXPECT_EQ(Numbers(r, "again"), whole);
  EXPECT_TRUE(r.HasPiece("same range\t3\tfalse\t")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("interval is empty")) << r.child.output;
  EXPECT_TRUE(r.HasPiece("too many\tfalse\twrong number of arguments")) << r.child.output;
  for (const char* seed : {"0", "2147483647", "-2147483647", "-5"})
    EXPECT_TRUE(r.Has(std::string("seed\t") + seed + "\t1\t6")) << seed << r.child.output;
}

bool IsColour(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
}

// Rows of the picture whose pixel in column x has the colour.
int RowsOfColour(const Shot& shot, int x, int r, int g, int b) {
  int rows = 0;
  for (int y = 0; y < shot.height; y++) rows += IsColour(shot.At(x, y), r, g, b);
  return rows;
}

// The first such row; the height when there is none.
int FirstRowOfColour(const Shot& shot, int x, int r, int g, int b) {
  int y = 0;
  while (y < shot.height && !IsColour(shot.At(x, y), r, g, b)) y++;
  return y;
}

TEST_F(Game, ThePerformanceBarShowsABlockOfKnownLength) {
  Use("perfbar", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  // 1/60 s is 6/7 of the height; the script's block of at least 10 ms of wall
  // time stands one column left of UI_Loop's, x 0.971 to 0.98. It starts where
  // the frame's time had got to and may run past the bottom, or start below it
  // on a loaded machine: the first try whose block shows is checked.
  Shot shot;
  int block_top = 768;
  for (int t = 0; t < 5 && block_top == 768; t++) {
    ASSERT_TRUE(r.Has("shot\t" + std::to_string(t) + "\ttrue")) << r.child.output;
    ASSERT_TRUE(ReadPng(dir_ + "/bar" + std::to_string(t) + ".png", &shot));
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    block_top = FirstRowOfColour(shot, 998, 255, 0, 255);
  }
  ASSERT_LT(block_top, 768) << "no block drawn in any try";
  int block_rows = RowsOfColour(shot, 998, 255, 0, 255);
  // The white mark may cross it: the block reaches down to the first row of
  // neither colour.
  int block_end = block_top;
  while (block_end < shot.height && (IsColour(shot.At(998, block_end), 255, 0, 255) ||
                                     IsColour(shot.At(998, block_end), 255, 255, 255)))
    block_end++;
  EXPECT_GE(block_end - block_top,
            std::min(768 - block_top, int(768 * 6.0 / 7 * 10 / 16.667) - 2))
      << block_top << " " << block_end;
  // Nothing of it shows outside its column.
  EXPECT_EQ(RowsOfColour(shot, 990, 255, 0, 255), 0);
  EXPECT_EQ(RowsOfColour(shot, 1008, 255, 0, 255), 0);
  // UI_Loop's dark blue block holds the script's, in the rightmost column.
  EXPECT_GE(RowsOfColour(shot, 1008, 0, 0, 128), block_rows) << block_rows;
  // The white mark at 6/7 of the height crosses both columns.
  for (int x : {998, 1008, 1020}) {
    const unsigned char* mark = shot.At(x, 661);
    EXPECT_EQ(mark[0] + mark[1] + mark[2], 3 * 255) << x;
  }
  // Left of the columns in use the background shows.
  EXPECT_EQ(shot.At(985, 661)[0], 0);
}

// A finaliser that makes a fader and a text while the state closes, at F12
// and at the exit: neither stays in world.
TEST_F(Game, ObjectsMadeWhileTheStateClosesLeaveWorld) {
  Use("closing", true);
  GameRun r = Start();
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"made at close\t1", "Obliterating text", "shot\ttrue",
                         "made at close\t2", "Obliterating text", "exiting"}))
      << r.child.output;
  Shot shot;
  ASSERT_TRUE(ReadPng(dir_ + "/after.png", &shot));
  EXPECT_TRUE(IsColour(shot.At(512, 384), 0, 255, 0));
}

}  // namespace
