// The scripts' sounds on the engine: a game folder with generated sounds, run
// with OpenAL Soft's null output (mixing without a card) or with no device.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "game_run.h"
#include "wav.h"

namespace {

class SoundGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    CopyGame(GAMES, "sounds", dir_);
    CopyEngineScripts(ENGINE_SCRIPTS, dir_);
    LinkTestFont(dir_);
    WriteStubReporter(dir_);
    WriteFile(dir_ + "/data/tone.wav", MakeWav(800));
    WriteFile(dir_ + "/data/long.wav", MakeWav(8000 * 30));  // outlasts the game
  }
  void TearDown() override {
    if (!dump_.empty()) unlink(dump_.c_str());
    RemoveTree(dir_);
  }
  GameRun Start(const std::string& drivers, std::vector<std::string> args = {}) {
    args.insert(args.begin(), ENGINE);
    GameRun run = RunGame(args, dir_, {"ALSOFT_DRIVERS=" + drivers});
    if (!run.dump.empty()) dump_ = run.dump;
    return run;
  }

  std::string dir_, dump_;
};

TEST_F(SoundGame, ScriptSourcesStopWhenLuaClosesAndPlayedOnesPlayOn) {
  GameRun r = Start("null");
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"load\t1", "source\tuserdata", "stopped", "nan\ttrue", "taken\t1",
                         "lua closed", "stopped", "load\t2", "taken\t2", "lua closed",
                         "stopped", "exiting"}))
      << r.child.output;
  // The class is there, but scripts cannot make a source of their own.
  EXPECT_EQ(r.Count("class\tuserdata\tfalse\tattempt to call a nil value"), 2)
      << r.child.output;
  // The reload stops the script's loop only; the PlaySound_Core one plays on
  // until the end, where the clean-up stops the two long sounds of either
  // start after the second start's loop.
  int reload = r.IndexOf("lua closed");
  EXPECT_EQ(r.Count("stopped", reload, r.IndexOf("load\t2")), 1) << r.child.output;
  int last = r.IndexOf("lua closed", reload + 1);
  EXPECT_EQ(r.Count("stopped", last, r.IndexOf("exiting")), 5) << r.child.output;
}

TEST_F(SoundGame, WithoutADeviceTheGameGoesOnSilently) {
  GameRun r = Start("none");
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.InOrder({"load\t1", "source\tuserdata", "nan\ttrue", "load\t2", "exiting"}))
      << r.child.output;
  // Only the script's own Stop: nothing played, so nothing is kept to stop.
  EXPECT_EQ(r.Count("stopped"), 2) << r.child.output;
}

TEST_F(SoundGame, AMissingSoundEndsTheGameWithItsName) {
  GameRun r = Start("null", {"missing"});
  EXPECT_EQ(r.child.signal, SIGKILL) << r.child.output;
  int error = -1;
  for (size_t i = 0; i < r.lines.size(); i++)
    if (r.lines[i].rfind("Error at torvy/sounds.cpp:", 0) == 0) error = int(i);
  ASSERT_GE(error, 0) << r.child.output;
  EXPECT_EQ(r.IndexOf("nowhere", error), error + 2) << r.child.output;  // after a blank
  // Before it, the script's line that asked and the files tried.
  EXPECT_EQ(r.IndexOf("data/stage.lua:30: sound \"nowhere\" not found: tried "
                      "data/nowhere.caf, data/nowhere.ogg, data/nowhere.wav, data/nowhere.flac"),
            error - 1)
      << r.child.output;
  EXPECT_EQ(r.IndexOf("load\t2"), -1);
}

// Asked from a coroutine, the line named is the coroutine's own.
TEST_F(SoundGame, AMissingSoundAskedForInACoroutineNamesTheCoroutinesLine) {
  GameRun r = Start("null", {"missing_in_coroutine"});
  EXPECT_EQ(r.child.signal, SIGKILL) << r.child.output;
  EXPECT_TRUE(r.Has("data/stage.lua:33: sound \"nowhere\" not found: tried data/nowhere.caf, "
                    "data/nowhere.ogg, data/nowhere.wav, data/nowhere.flac"))
      << r.child.output;
}

}  // namespace
