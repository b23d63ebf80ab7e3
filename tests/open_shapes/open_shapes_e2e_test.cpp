// Shapes a script leaves open, an error between gl.Begin and gl.End caught by
// pcall, and what the engine draws and uploads afterwards: the engine run on
// a game of games/ in a fresh folder, read through its log and its
// screenshots. Nothing left open ends the game or loses the engine's drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game_folder_test.h"
#include "png_file.h"

namespace {

// A run that ended in the failure path leaves no crash dump behind.
class OpenShapes : public GameFolderTest {
 protected:
  void TearDown() override {
    if (!dump_.empty()) unlink(dump_.c_str());
    GameFolderTest::TearDown();
  }
  GameRun Run(const std::string& game, const std::vector<std::string>& args) {
    GameRun r = RunCopy(game, args);
    if (!r.dump.empty()) dump_ = r.dump;
    return r;
  }
  std::string dump_;
};

enum Colour { kDark, kLight, kRed, kGreen, kWhite };

bool Is(Colour c, const unsigned char* p) {
  switch (c) {
    case kDark: return p[0] < 128 && p[1] < 128;
    case kLight: return p[0] > 128 && p[1] > 128;
    case kRed: return p[0] > 200 && p[1] < 60 && p[2] < 60;
    case kGreen: return p[0] < 60 && p[1] > 200 && p[2] < 60;
    case kWhite: return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  return false;
}

// Pixels of the rectangle (inclusive) of that colour.
int Count(const Shot& s, Colour c, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += Is(c, s.At(x, y));
  return n;
}

// What a picture of the game must show: between `least` and `most` pixels
// of the colour in the rectangle.
struct Shows {
  const char* shot;
  Colour colour;
  int x1, y1, x2, y2;
  int least;
  int most;
};

// A 1024 x 768 picture of the game folder.
bool ReadShot(const std::string& dir, const std::string& name, Shot* shot) {
  if (!ReadPng(dir + "/" + name, shot)) return false;
  return shot->width == 1024 && shot->height == 768;
}

void ExpectShows(const std::string& dir, const std::vector<Shows>& wanted) {
  for (const Shows& w : wanted) {
    Shot shot;
    ASSERT_TRUE(ReadShot(dir, w.shot, &shot)) << w.shot;
    const int n = Count(shot, w.colour, w.x1, w.y1, w.x2, w.y2);
    const std::string where = std::string(w.shot) + " (" + std::to_string(w.x1) + ", " +
                              std::to_string(w.y1) + ") .. (" + std::to_string(w.x2) + ", " +
                              std::to_string(w.y2) + ")";
    EXPECT_GE(n, w.least) << where;
    EXPECT_LE(n, w.most) << where;
  }
}

// Glyphs of text of the default size at (100, 100) or (100, 400), of size
// 0.08 at (100, 400): dark on white, not filled rectangles.
const Shows kLine{"shot.png", kDark, 90, 90, 590, 170, 50, 501 * 81 / 2};
const Shows kLowLine{"shot.png", kDark, 90, 390, 590, 470, 50, 501 * 81 / 2};
const Shows kFirstLine{"first.png", kDark, 90, 90, 590, 170, 50, 501 * 81 / 2};
const Shows kMenu{"shot.png", kDark, 90, 390, 900, 490, 500, 811 * 101 / 2};
// The white page below them.
const Shows kPage{"shot.png", kWhite, 0, 600, 899, 767, 900 * 168 * 9 / 10, 900 * 168};
const Shows kFirstPage{"first.png", kWhite, 0, 600, 899, 767, 900 * 168 * 9 / 10, 900 * 168};
// The performance bar's white mark at 6/7 of the height, across the
// script's black strip.
const Shows kBarMark{"shot.png", kWhite, 1016, 660, 1022, 663, 28, 28};
const Shows kStrip{"shot.png", kWhite, 990, 670, 1023, 679, 0, 0};
const Shows kShip{"shot.png", kGreen, 600, 100, 699, 199, 100 * 100, 100 * 100};
const Shows kRedQuad{"shot.png", kRed, 600, 100, 699, 199, 100 * 100, 100 * 100};
const Shows kGreenQuad{"shot.png", kGreen, 600, 250, 699, 349, 100 * 100, 100 * 100};

struct LeftOpenCase {
  const char* name;
  bool no_error;  // the script's own calls were all valid: the frame shot ends NO_ERROR
  std::vector<Shows> shows;
};

void PrintTo(const LeftOpenCase& c, std::ostream* os) { *os << c.name; }

class LeftOpen : public OpenShapes, public ::testing::WithParamInterface<LeftOpenCase> {};

TEST_P(LeftOpen, TheEnginesDrawingAndUploadsShow) {
  const LeftOpenCase& c = GetParam();
  GameRun r = Run("left_open", {c.name});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  if (c.no_error) {
    EXPECT_TRUE(r.Has("drawn\tNO_ERROR")) << r.child.output;
  }
  ASSERT_TRUE(r.Has("shot\tshot.png\ttrue")) << r.child.output;
  ExpectShows(dir_, c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOpen,
    ::testing::Values(
        // The splash's shape and the status line drawn every frame; the
        // menu's new size uploads its atlas two frames later.
        LeftOpenCase{"splash_after_status", true, {kFirstLine, kLine, kMenu, kPage}},
        LeftOpenCase{"splash_before_status", true, {kFirstLine, kFirstPage, kLine, kMenu, kPage}},
        // No text before the menu: the performance bar draws after the splash.
        LeftOpenCase{"splash_perfbar", true, {kMenu, kPage, kBarMark, kStrip}},
        // Made and drawn inside the shape: the script's gl.End comes after it.
        LeftOpenCase{"label_inside", false, {kMenu, kPage}},
        // White text on black, drawn by the engine after each render.
        LeftOpenCase{"score", false, {{"shot.png", kLight, 60, 280, 400, 360, 200, 341 * 81 / 2}}},
        // Loaded the frame after the shape was left open, or inside it:
        // uploaded once it is ended.
        LeftOpenCase{"ship", true, {kShip, kPage}},
        LeftOpenCase{"ship_inside", true, {kShip, kPage}},
        // Given to GL inside it too, before its upload: GL refuses the bind
        // there, as it would any bind.
        LeftOpenCase{"ship_set_inside", false, {kShip, kPage}}),
    [](const ::testing::TestParamInfo<LeftOpenCase>& info) { return info.param.name; });

// The writer of a script whose slip leaves a shape open puts the fixed
// script in its place and presses F12 (with another key): the fixed
// script's first frame draws its labels, every atlas made again while GL
// would still be in the old state's shape.
class LeftOpenAtReload : public OpenShapes, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeftOpenAtReload, TheFixedScriptsFirstFrameDraws) {
  const std::string where = GetParam();
  GameRun r = Run("reload", {where});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_TRUE(
      r.InOrder({"left open\t" + where, "lua closed", "fixed", "drawn\tNO_ERROR", "shot\ttrue"}))
      << r.child.output;
  ExpectShows(dir_, {kMenu, kLine, kPage});
}

INSTANTIATE_TEST_SUITE_P(WhereTheShapeWasLeftOpen, LeftOpenAtReload,
                         ::testing::Values("render", "UI_Loop", "UI_Key"));

struct ListCase {
  const char* mode;
  const char* ending;
  std::vector<Shows> shows;  // besides the label and the page
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.mode << " " << c.ending; }

class LeftOpenInOwnList : public OpenShapes, public ::testing::WithParamInterface<ListCase> {};

// The shape left open inside the script's own compile, the list ended in
// that frame or the next: later frames call the list, and the text drawn
// after it shows. The list holds the red quad: one left compiling past the
// callback is ended when the callback returns. In one left compiling the
// engine ended the shape too: the script's own quad drawn after the list's
// call is whole, not vertices of that shape.
TEST_P(LeftOpenInOwnList, LaterFramesCallTheListAndDrawText) {
  const ListCase& c = GetParam();
  GameRun r = Run("own_list", {c.mode, c.ending});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_TRUE(r.Has("shot\ttrue")) << r.child.output;
  ExpectShows(dir_, {kMenu, kPage, kRedQuad});
  ExpectShows(dir_, c.shows);
}

INSTANTIATE_TEST_SUITE_P(ModesAndEndings, LeftOpenInOwnList,
                         ::testing::Values(ListCase{"COMPILE", "ended", {}},
                                           ListCase{"COMPILE", "left", {kGreenQuad}},
                                           ListCase{"COMPILE_AND_EXECUTE", "ended", {}},
                                           ListCase{"COMPILE_AND_EXECUTE", "left", {kGreenQuad}}),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                           return std::string(info.param.mode) + "_" + info.param.ending;
                         });

struct ShotCase {
  const char* where;  // the callback that leaves the shape open and shoots
  const char* moved;  // "moved": the window lies partly off the screen
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.where << " " << c.moved; }

// ScreenshotTo inside a shape the script left open: the picture is written
// and shows the frame presented, its red quad and its label, whether the
// window system keeps that frame or the engine keeps a copy of it.
class LeftOpenAtShot : public OpenShapes, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(LeftOpenAtShot, ThePictureShowsTheFrame) {
  GameRun r = Run("shot_inside", {GetParam().where, GetParam().moved});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_TRUE(r.Has("shot\ttrue")) << r.child.output;
  ExpectShows(dir_, {kRedQuad, kLowLine, kPage});
}

INSTANTIATE_TEST_SUITE_P(CallbacksAndKeepers, LeftOpenAtShot,
                         ::testing::Values(ShotCase{"render", "on_screen"},
                                           ShotCase{"UI_Loop", "on_screen"},
                                           ShotCase{"render", "moved"},
                                           ShotCase{"UI_Loop", "moved"}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return std::string(info.param.where) + "_" + info.param.moved;
                         });

}  // namespace
