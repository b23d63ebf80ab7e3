// The engine executable on small game folders. Each case copies a game into
// a fresh folder with the font and a stub reporter, runs the engine there and
// reads its log.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kStubReporter[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > reporter_args.tmp\n"
    "mv reporter_args.tmp reporter_args.txt\n";

struct GameRun {
  ChildResult child;
  std::vector<std::string> lines;  // log messages without their prefix

  bool Has(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  bool HasPiece(const std::string& piece) const {
    return child.output.find(piece) != std::string::npos;
  }
  // Where the line first appears; -1 when it does not.
  int IndexOf(const std::string& line, int from = 0) const {
    for (size_t i = from; i < lines.size(); i++)
      if (lines[i] == line) return int(i);
    return -1;
  }
  // The lines appear in this order (others may come between).
  bool InOrder(const std::vector<std::string>& wanted) const {
    int at = 0;
    for (const std::string& w : wanted) {
      at = IndexOf(w, at);
      if (at < 0) return false;
      at++;
    }
    return true;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  bool Crashed() const { return child.signal == SIGKILL; }
};

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    fs::create_symlink(kFont, dir_ + "/Miramo.ttf");
    WriteFile(dir_ + "/reporter", kStubReporter, true);
  }
  void TearDown() override {
    if (!dump_.empty()) unlink(dump_.c_str());
    RemoveTree(dir_);
  }

  // The game's files, and the engine's own scripts in its torvy/ folder.
  void Use(const std::string& game, bool engine_scripts = false) {
    fs::copy(std::string(GAMES) + "/" + game, dir_, fs::copy_options::recursive);
    if (engine_scripts) {
      fs::create_directories(dir_ + "/torvy");
      fs::copy(ENGINE_SCRIPTS, dir_ + "/torvy", fs::copy_options::recursive);
    }
  }

  GameRun Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), ENGINE);
    GameRun run;
    run.child = RunChild(args, dir_);
    std::smatch m;
    if (std::regex_search(run.child.output, m, std::regex("Wrote debug dump to (\\S+)")))
      dump_ = m[1];
    static const std::regex prefix("^\\[[^\\]]*\\] ?");
    for (const std::string& line : SplitLines(run.child.output))
      run.lines.push_back(std::regex_replace(line, prefix, ""));
    return run;
  }

  std::vector<std::string> ReporterArgs() {
    if (!WaitForFile(dir_ + "/reporter_args.txt", 5000)) return {};
    return SplitLines(ReadFile(dir_ + "/reporter_args.txt"));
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

}  // namespace
