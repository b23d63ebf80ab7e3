// The run command without a display stops a game that never ends: status
// 124 after 60 s, with its message. Apart from the other run command tests,
// which take turns, so that its minute runs beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"

namespace fs = std::filesystem;

TEST(RunCommandStop, AHeadlessGameThatNeverEndsIsStoppedAfter60Seconds) {
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string game = dir + "/game";
  fs::copy(std::string(GAMES) + "/run", game, fs::copy_options::recursive);
  fs::copy(std::string(GAMES) + "/common", game + "/data", fs::copy_options::recursive);
  WriteFile(game + "/mode.txt", "forever");
  ChildResult r = RunChild({"/bin/bash", "-c", "exec bash \"$0\" \"$1\" 2>\"$2\"", RUN_SH, game,
                            dir + "/stderr.txt"},
                           dir,
                           {"XDG_CACHE_HOME=" + dir + "/cache",
                            std::string("TORVY_BUILD_DIR=") + BUILD_DIR, "DISPLAY="});
  std::string err = ReadFile(dir + "/stderr.txt");
  EXPECT_EQ(r.exit_code, 124) << r.output << err;
  EXPECT_NE((r.output + err).find("first stage\tforever"), std::string::npos) << r.output << err;
  EXPECT_NE(err.find("run: the game was stopped after 60 s"), std::string::npos) << err;
  EXPECT_NE(err.find("run: the game saved no screenshot"), std::string::npos) << err;
  RemoveTree(dir);
}
