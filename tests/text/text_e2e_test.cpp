// Text frames as games draw them: the engine run on a game of games/ in a
// fresh folder, read through its log and its screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_folder_test.h"
#include "png_shot.h"

namespace {

using TextGame = GameFolderTest;

// Pixels of the rectangle (inclusive) that are dark, or red.
int Dark(const Shot& s, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += s.At(x, y)[0] < 128 && s.At(x, y)[1] < 128;
  return n;
}
int Red(const Shot& s, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += s.At(x, y)[0] > 200 && s.At(x, y)[1] < 60;
  return n;
}

// Pixels of the rectangle that differ from those dy rows lower.
int Differing(const Shot& s, int x1, int y1, int x2, int y2, int dy) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      n += !std::equal(s.At(x, y), s.At(x, y) + 3, s.At(x, y + dy));
  return n;
}

struct HudCase {
  const char* kind;  // the frame: "plain" TextFrame_Make, "fancy" FancyTextFrame_Make
  const char* mode;  // the script's list
};

void PrintTo(const HudCase& c, std::ostream* os) { *os << c.kind << " " << c.mode; }

class HudList : public TextGame, public ::testing::WithParamInterface<HudCase> {};

// The game's text goes into the script's list at (100, 100) with a red quad
// after it (600..699, 100..199); later frames call the list and draw the text
// again at (100, 400).
TEST_P(HudList, TextFirstDrawnIntoTheScriptsListShowsFromThenOn) {
  const HudCase& c = GetParam();
  const bool executes = std::string(c.mode) == "COMPILE_AND_EXECUTE";
  GameRun r = RunCopy("hud_list", {c.kind, c.mode});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  // The text's own list neither nests in the script's nor ends it.
  EXPECT_TRUE(r.Has("compiled\tNO_ERROR")) << r.child.output;
  EXPECT_TRUE(r.Has("later\tNO_ERROR")) << r.child.output;
  ASSERT_EQ(r.Count("shot\ttrue"), 2) << r.child.output;

  const int kQuad = 100 * 100;
  Shot compiling, later;
  ASSERT_TRUE(ReadPng(dir_ + "/compile.png", &compiling));
  ASSERT_TRUE(ReadPng(dir_ + "/later.png", &later));
  ASSERT_EQ(compiling.width, 1024);
  ASSERT_EQ(later.width, 1024);
  // While the list compiles, only COMPILE_AND_EXECUTE draws.
  EXPECT_EQ(Red(compiling, 600, 100, 699, 199), executes ? kQuad : 0);
  EXPECT_EQ(Dark(compiling, 90, 90, 590, 170) > 50, executes);

  // The list holds the text and the quad; the text alone draws the same again.
  EXPECT_EQ(Red(later, 600, 100, 699, 199), kQuad);
  EXPECT_GT(Dark(later, 90, 90, 590, 170), 50);
  EXPECT_EQ(Differing(later, 90, 90, 590, 170, 300), 0);
  // Nothing else was drawn into the list: the lower text has no quad beside it.
  EXPECT_EQ(Red(later, 600, 400, 699, 499), 0);
}

INSTANTIATE_TEST_SUITE_P(FramesAndModes, HudList,
                         ::testing::Values(HudCase{"plain", "COMPILE"},
                                           HudCase{"plain", "COMPILE_AND_EXECUTE"},
                                           HudCase{"fancy", "COMPILE"},
                                           HudCase{"fancy", "COMPILE_AND_EXECUTE"}),
                         [](const ::testing::TestParamInfo<HudCase>& info) {
                           return std::string(info.param.kind) + "_" + info.param.mode;
                         });

// The number logged after "<what>\t<when>\t"; -1 when there is none.
int Live(const GameRun& r, const std::string& what, const std::string& when) {
  const std::string label = what + "\t" + when + "\t";
  for (const std::string& line : r.lines)
    if (line.rfind(label, 0) == 0) return std::stoi(line.substr(label.size()));
  return -1;
}

// Twenty text frames a frame, dropped and collected between gl.Begin and
// gl.End, the last of them with their renderer: their lists and its atlas go
// after the primitive; those of frames still held when F12 closes the state
// go by the end of that frame.
TEST_F(TextGame, NamesOfTextsCollectedInsideAPrimitiveAreDeletedAfterIt) {
  GameRun r = RunCopy("dropped_texts");
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.Has("errors\t0")) << r.child.output;
  for (const char* what : {"lists", "textures"}) {
    SCOPED_TRACE(what);
    const int start = Live(r, what, "start"), later = Live(r, what, "later");
    const int reloaded = Live(r, what, "reloaded");
    ASSERT_GE(start, 1) << r.child.output;
    ASSERT_GE(later, 0) << r.child.output;
    ASSERT_GE(reloaded, 0) << r.child.output;
    // 50 frames made 1,000 lines and 50 atlases in between.
    EXPECT_LE(later, start + 1) << start;
  }
  // The held frames' 20 lines are gone with the first state (the second made
  // a list of its own), and so is the atlas of their renderer.
  EXPECT_GE(Live(r, "lists", "start"), 20);
  EXPECT_LE(Live(r, "lists", "reloaded"), Live(r, "lists", "later") - 20 + 1);
  EXPECT_LE(Live(r, "textures", "reloaded"), Live(r, "textures", "later") - 1);
}

}  // namespace
