// The screen and mouse getters as scripts poll them: the engine runs a game of
// games/ that checks them against the display, and the test reads its log.
#include <gtest/gtest.h>

#include <string>

#include "game_folder_test.h"

namespace {

class ScreenGame : public GameFolderTest {
 protected:
  GameRun Run(const std::string& game) {
    CopyGame(GAMES, game, dir_);
    CopyEngineScripts(ENGINE_SCRIPTS, dir_);
    return RunGame({ENGINE}, dir_, {std::string("CURSOR_STATE=") + CURSOR_STATE});
  }
};

TEST_F(ScreenGame, GettersGiveWhatTheDisplayShows) {
  GameRun r = Run("getters");
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  // The size the engine opens its window with, width first.
  EXPECT_TRUE(r.Has("screen\t1024\t768")) << r.child.output;
  // Where xdotool put the pointer in the window, x first.
  EXPECT_TRUE(r.InOrder({"mouse\t123\t45", "mouse\t700\t600"})) << r.child.output;
  // The cursor as the X server shows it over the window, before any call
  // and after each.
  EXPECT_TRUE(
      r.InOrder({"cursor\tat start\tshown", "cursor\tfalse\thidden", "cursor\ttrue\tshown"}))
      << r.child.output;
}

}  // namespace
