// Lists a script leaves compiling, a gl.NewList whose gl.EndList an error
// caught by pcall skipped or a later callback holds: the engine run on a game
// of games/ in a fresh folder, read through its log and its screenshot. The
// engine ends the list when the callback returns, says so once, and the
// frames after show what they draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_folder_test.h"
#include "png_file.h"

namespace {

enum Colour { kDark, kWhite, kGreen, kBlue };

bool Is(Colour c, const unsigned char* p) {
  switch (c) {
    case kDark: return p[0] < 128 && p[1] < 128;
    case kWhite: return p[0] == 255 && p[1] == 255 && p[2] == 255;
    case kGreen: return p[0] < 60 && p[1] > 200 && p[2] < 60;
    case kBlue: return p[0] < 60 && p[1] < 60 && p[2] > 200;
  }
  return false;
}

// Between `least` and `most` pixels of the colour in the rectangle
// (inclusive) of shot.png.
struct Shows {
  const char* what;
  Colour colour;
  int x1, y1, x2, y2;
  int least, most;
};

// The label of size 0.08 at (100, 400): glyphs, not a filled rectangle.
const Shows kLabel{"label", kDark, 90, 390, 900, 490, 500, 811 * 101 / 2};
// The white page below it, where a frozen frame is red.
const Shows kPage{"page", kWhite, 0, 600, 899, 767, 900 * 168 * 9 / 10, 900 * 168};
// The quads: the script's own each frame, and the list's.
const Shows kGreenQuad{"green quad", kGreen, 600, 100, 699, 199, 100 * 100, 100 * 100};
const Shows kBlueQuad{"blue quad", kBlue, 800, 100, 899, 199, 100 * 100, 100 * 100};
// The fixed script's labels after a reload: size 0.08 at (100, 400), the
// default size at (100, 100).
const Shows kFixedLine{"line", kDark, 90, 90, 590, 170, 50, 501 * 81 / 2};

void ExpectShows(const std::string& dir, const std::vector<Shows>& wanted) {
  Shot shot;
  ASSERT_TRUE(ReadPng(dir + "/shot.png", &shot));
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  for (const Shows& w : wanted) {
    int n = 0;
    for (int y = w.y1; y <= w.y2; y++)
      for (int x = w.x1; x <= w.x2; x++) n += Is(w.colour, shot.At(x, y));
    EXPECT_GE(n, w.least) << w.what;
    EXPECT_LE(n, w.most) << w.what;
  }
}

// The name the game printed after "list", as the engine's line gives it.
std::string ListName(const GameRun& r) {
  for (const std::string& line : r.lines)
    if (line.rfind("list\t", 0) == 0) return line.substr(5);
  return "?";
}

std::string EndedLine(const std::string& list, const std::string& when) {
  return "gl.NewList(" + list + ") had no gl.EndList when " + when + ": the engine ended the list";
}

int LinesWith(const GameRun& r, const std::string& piece) {
  int n = 0;
  for (const std::string& line : r.lines) n += line.find(piece) != std::string::npos;
  return n;
}

struct LeftCase {
  const char* name;
  const char* when;   // the engine's line ends the list when this happened; null: no line
  const char* ended;  // what the script's own late gl.EndList printed; null: none
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

class LeftCompiling : public GameFolderTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftCompiling, LaterFramesShowWhatTheyDraw) {
  const LeftCase& c = GetParam();
  GameRun r = RunCopy("left_compiling", {c.name});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_TRUE(r.Has("shot\ttrue")) << r.child.output;
  if (c.when != nullptr) {
    EXPECT_EQ(r.Count(EndedLine(ListName(r), c.when)), 1) << r.child.output;
  }
  EXPECT_EQ(LinesWith(r, "had no gl.EndList"), c.when != nullptr ? 1 : 0) << r.child.output;
  if (c.ended != nullptr) {
    EXPECT_TRUE(r.Has(c.ended)) << r.child.output;
  }
  // The page, the label and the green quad drawn by the frame shot, the blue
  // quad by the list it called.
  ExpectShows(dir_, {kPage, kLabel, kGreenQuad, kBlueQuad});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftCompiling,
    ::testing::Values(LeftCase{"render", "render returned", nullptr},
                      LeftCase{"render_and_execute", "render returned", nullptr},
                      // Left every frame: told once.
                      LeftCase{"every_frame", "render returned", nullptr},
                      // The script's own text recorded into its list.
                      LeftCase{"text", "render returned", nullptr},
                      // Ended before the engine's work between the callbacks: the next
                      // frame's start (UI_Loop), the rest of the frame and its swap
                      // (render); the list calls none of it.
                      LeftCase{"UI_Loop", "UI_Loop returned", "ended\trender\tINVALID_OPERATION"},
                      LeftCase{"render_to_UI_Loop", "render returned",
                               "ended\tUI_Loop\tINVALID_OPERATION"},
                      LeftCase{"stage", "the stage script returned", nullptr},
                      // Begun and ended in one callback: nothing to tell.
                      LeftCase{"ended", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<LeftCase>& info) { return info.param.name; });

// The writer of a script whose slip leaves a list compiling puts the fixed
// script in its place and presses F12 (with another key): the fixed script's
// first frame shows its labels. It then leaves the same list compiling
// itself, which is told of again: the new state's own slip.
class LeftCompilingAtReload : public GameFolderTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(LeftCompilingAtReload, TheFixedScriptsFirstFrameShows) {
  const std::string where = GetParam();
  GameRun r = RunCopy("reload_compiling", {where});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  std::string list = "?";
  for (const std::string& line : r.lines)
    if (line.rfind("left compiling\t", 0) == 0) list = line.substr(line.rfind('\t') + 1);
  const std::string told =
      EndedLine(list, where == "close" ? std::string("Lua closed") : where + " returned");
  const std::string told_again = EndedLine(list, "render returned");
  EXPECT_EQ(LinesWith(r, "had no gl.EndList"), 2) << r.child.output;
  ASSERT_TRUE(r.InOrder({"left compiling\t" + where + "\t" + list, told, "fixed", "drawn\tNO_ERROR",
                         told_again, "shot\ttrue"}))
      << r.child.output;
  ExpectShows(dir_, {kLabel, kFixedLine, kPage});
}

INSTANTIATE_TEST_SUITE_P(WhereTheListWasLeftCompiling, LeftCompilingAtReload,
                         ::testing::Values("render", "UI_Loop", "UI_Key", "fuckshit", "close"));

}  // namespace
