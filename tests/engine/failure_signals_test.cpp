// The engine on a game, signalled while it runs or while its failure path
// waits for a script: a crash signal takes the failure path, a second quit
// signal stops a script that never returns there, however it loops, and a
// third ends the engine at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "child_process.h"
#include "deadline.h"
#include "game_run.h"

namespace {

class EngineSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    LinkTestFont(dir_);
    WriteStubReporter(dir_);
    CopyGame(GAMES, "failing", dir_);
    CopyEngineScripts(ENGINE_SCRIPTS, dir_);
  }
  void TearDown() override {
    if (!dump_.empty()) unlink(dump_.c_str());
    RemoveTree(dir_);
  }

  void Start(const std::string& how) {
    child_.reset(new GroupChild({ENGINE, how}, dir_, {}, dir_ + "/out.txt", dir_ + "/err.txt"));
  }

  // Whether the game wrote `file` in its folder within 30 s.
  bool Awaits(const std::string& file) {
    const std::string path = dir_ + "/" + file;
    WaitUntil(30000, [&] { return access(path.c_str(), F_OK) == 0 || child_->EndsWithin(0); });
    return access(path.c_str(), F_OK) == 0;
  }

  // Whether the engine ended within `ms`.
  bool EndsWithin(int ms) { return child_->EndsWithin(ms); }

  // What the engine logged; notes the dump it wrote.
  std::string Log() {
    std::string log = ReadFile(dir_ + "/out.txt");
    std::smatch m;
    if (std::regex_search(log, m, std::regex("Wrote debug dump to (\\S+)"))) dump_ = m[1];
    return log;
  }

  std::string dir_;
  std::string dump_;
  std::unique_ptr<GroupChild> child_;
};

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// fuckshit() loops (stage.lua's loops); a quit signal is held, the second
// stops the script wherever it runs, and the path goes on to its end.
class StuckFailure : public EngineSignals, public ::testing::WithParamInterface<const char*> {};

TEST_P(StuckFailure, ASecondQuitSignalStopsTheScriptAndThePathEnds) {
  Start(GetParam());
  ASSERT_TRUE(Awaits("failing.txt")) << Log();
  child_->SignalGroup(SIGTERM);
  EXPECT_FALSE(EndsWithin(1200)) << "the first signal ended it";
  child_->SignalGroup(SIGINT);
  ASSERT_TRUE(EndsWithin(30000)) << "still running\n" << Log();
  const std::string log = Log();
  EXPECT_EQ(child_->result().signal, SIGKILL) << log;
  EXPECT_TRUE(std::regex_search(
      log, std::regex("\\] data/stage\\.lua:[0-9]+: stopped: a second quit signal came while the "
                      "game failed\n")))
      << log;
  EXPECT_FALSE(Contains(log, "token taken")) << log;
  EXPECT_FALSE(dump_.empty()) << log;
  EXPECT_EQ(ReporterArgs(dir_).size(), 7u) << log;
}

INSTANTIATE_TEST_SUITE_P(Loops, StuckFailure,
                         ::testing::Values("plain", "new_coroutine", "old_coroutine",
                                           "old_plain_coroutine", "pcall_loop", "error_loop",
                                           "looping_handler", "nested", "caught_once", "calls",
                                           "own_hook"));

// A C call that never returns cannot be stopped: the signal after the second
// ends the engine at once, by that signal. Each comes more than 1 s after the
// one before: what comes sooner is a copy of it.
TEST_F(EngineSignals, AThirdQuitSignalEndsAFailureStuckInACCall) {
  Start("c_call");
  ASSERT_TRUE(Awaits("failing.txt")) << Log();
  child_->SignalGroup(SIGTERM);
  EXPECT_FALSE(EndsWithin(1200)) << "the first signal ended it";
  child_->SignalGroup(SIGTERM);
  EXPECT_FALSE(EndsWithin(1200)) << "the second signal ended it";
  child_->SignalGroup(SIGTERM);
  ASSERT_TRUE(EndsWithin(10000)) << "still running\n" << Log();
  EXPECT_EQ(child_->result().signal, SIGTERM) << Log();
}

struct CrashCase {
  const char* name;
  int signal;
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

// A crash signal takes the failure path as a failed check in the handler:
// its line and the signal's name, no native trace, the dump, the reporter,
// SIGKILL.
class CrashSignal : public EngineSignals, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashSignal, TakesTheFailurePath) {
  Start("waiting");
  ASSERT_TRUE(Awaits("ready.txt")) << Log();
  child_->Signal(GetParam().signal);
  ASSERT_TRUE(EndsWithin(30000)) << "still running\n" << Log();
  const std::string log = Log();
  EXPECT_EQ(child_->result().signal, SIGKILL) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("\\] Error at torvy/os\\.cpp:[0-9]+ - 0\n")))
      << log;
  EXPECT_TRUE(Contains(log, std::string("] ") + GetParam().name + "\n")) << log;
  EXPECT_TRUE(Contains(log, "] End of stack\n")) << log;
  EXPECT_FALSE(Contains(log, "Stacktracing")) << log;
  EXPECT_FALSE(dump_.empty()) << log;
  std::vector<std::string> args = ReporterArgs(dir_);
  ASSERT_EQ(args.size(), 7u) << log;
  EXPECT_EQ(args[4], "torvy/os.cpp");
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal,
                         ::testing::Values(CrashCase{"SIGSEGV", SIGSEGV},
                                           CrashCase{"SIGBUS", SIGBUS},
                                           CrashCase{"SIGFPE", SIGFPE},
                                           CrashCase{"SIGILL", SIGILL},
                                           CrashCase{"SIGABRT", SIGABRT}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                           return std::string(info.param.name);
                         });

// Ctrl-\ keeps its default: the engine ends by SIGQUIT (with a core dump
// where the limit allows one; none here), not through the failure path.
TEST_F(EngineSignals, SigquitKeepsItsDefault) {
  struct rlimit no_core = {0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  Start("waiting");
  ASSERT_TRUE(Awaits("ready.txt")) << Log();
  child_->Signal(SIGQUIT);
  ASSERT_TRUE(EndsWithin(30000)) << "still running\n" << Log();
  const std::string log = Log();
  EXPECT_EQ(child_->result().signal, SIGQUIT) << log;
  EXPECT_FALSE(Contains(log, "Error at")) << log;
}

}  // namespace
