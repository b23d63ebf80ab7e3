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

// Pixels of the rectangle in s that differ from those dy rows lower in t.
int Differing(const Shot& s, const Shot& t, int x1, int y1, int x2, int y2, int dy) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      n += !std::equal(s.At(x, y), s.At(x, y) + 3, t.At(x, y + dy));
  return n;
}
int Differing(const Shot& s, int x1, int y1, int x2, int y2, int dy) {
  return Differing(s, s, x1, y1, x2, y2, dy);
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

// The game's shots, each 1024 wide.
std::vector<Shot> Shots(const std::string& dir, const std::vector<std::string>& names) {
  std::vector<Shot> shots(names.size());
  for (size_t i = 0; i < names.size(); i++) {
    EXPECT_TRUE(ReadPng(dir + "/" + names[i], &shots[i])) << names[i];
    EXPECT_EQ(shots[i].width, 1024) << names[i];
  }
  return shots;
}

class CachedHud : public TextGame, public ::testing::WithParamInterface<const char*> {};

// A text drawn once, then compiled into the script's COMPILE list at (100,
// 100): the list draws the same after the text's frame is dropped and
// collected, after its text changed, and after it was the last text of its
// size and went.
TEST_P(CachedHud, TheScriptsListKeepsWhatItDrewWhateverHappensToTheText) {
  GameRun r = RunCopy("cached_hud", {GetParam()});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_EQ(r.Count("shot\ttrue"), 2) << r.child.output;
  std::vector<Shot> s = Shots(dir_, {"before.png", "after.png"});
  if (HasFailure()) return;
  EXPECT_GT(Dark(s[0], 90, 90, 590, 170), 50);
  EXPECT_EQ(Differing(s[0], s[1], 90, 90, 590, 170, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(WhatHappensToTheText, CachedHud,
                         ::testing::Values("dropped", "changed", "size_gone"));

// A size first used inside a COMPILE list has its atlas uploaded at once:
// another text of that size drawn outside the list is its glyphs, as after
// the list's first call, not filled rectangles.
TEST_F(TextGame, ASizeFirstUsedInsideACompileListDrawsRightOutsideIt) {
  GameRun r = RunCopy("cached_hud", {"first_inside"});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  ASSERT_EQ(r.Count("shot\ttrue"), 2) << r.child.output;
  std::vector<Shot> s = Shots(dir_, {"outside.png", "called.png"});
  if (HasFailure()) return;
  const int dark = Dark(s[1], 90, 390, 900, 490);
  EXPECT_GT(dark, 500);
  EXPECT_LT(dark, 101 * 811 / 2);
  EXPECT_EQ(Differing(s[0], s[1], 90, 390, 900, 490, 0), 0);
  // The list draws the same text.
  EXPECT_EQ(Differing(s[1], 90, 90, 900, 190, 300), 0);
}

// A gl.NewList that GL refuses inside a primitive leaves no list compiling:
// a text line compiles its own list again, and a list call inside a
// primitive is not refused.
TEST_F(TextGame, ARefusedNewListLeavesNoListCompiling) {
  GameRun r = RunCopy("dropped_texts", {"refused"});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.Has("refused\tINVALID_OPERATION")) << r.child.output;
  EXPECT_TRUE(r.Has("line lists\t1")) << r.child.output;
  EXPECT_TRUE(r.Has("call in a primitive\ttrue")) << r.child.output;
  EXPECT_TRUE(r.Has("after\tNO_ERROR")) << r.child.output;
}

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

// Fifty script lists, one a frame, each compiled with a text of a size of
// its own and deleted (gl.DeleteLists, or a collected GlListID): what they
// held goes with them. What a list never deleted held goes with its state.
TEST_F(TextGame, WhatTheScriptsListsHeldGoesWithThem) {
  GameRun r = RunCopy("dropped_texts", {"lists"});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  for (const char* what : {"lists", "textures"}) {
    SCOPED_TRACE(what);
    const int start = Live(r, what, "start"), later = Live(r, what, "later");
    ASSERT_GE(start, 1) << r.child.output;
    EXPECT_LE(later, start + 1);
  }
  const int held = Live(r, "textures", "held"), reloaded = Live(r, "textures", "reloaded");
  ASSERT_GE(reloaded, 0) << r.child.output;
  EXPECT_LE(reloaded, held - 1);
}

// The engine's uploads under what a script left set: pixel-store and
// pixel-transfer settings, an open primitive, its picture bound. Each case
// draws the scene of the case with nothing left set, pixel for pixel: a text
// at a size not used before and a quad of a red picture.
class EngineUploads : public TextGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(EngineUploads, ReadNoneOfTheScriptsStateAndChangeNone) {
  Shot expected;
  {
    GameRun r = RunCopy("engine_uploads", {"defaults"});
    ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
    ASSERT_TRUE(ReadPng(dir_ + "/scene.png", &expected));
    RemoveTree(dir_);
    dir_ = MakeTempDir();
    LinkTestFont(dir_);
  }
  ASSERT_GT(Dark(expected, 0, 250, 1023, 450), 500);
  ASSERT_GT(Red(expected, 0, 0, 1023, 250), 70 * 70);
  GameRun r = RunCopy("engine_uploads", {GetParam()});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_TRUE(r.Has("drawn\tNO_ERROR")) << r.child.output;
  ASSERT_TRUE(r.Has("shot\ttrue")) << r.child.output;
  Shot shot;
  ASSERT_TRUE(ReadPng(dir_ + "/scene.png", &shot));
  EXPECT_EQ(Differing(shot, expected, 0, 0, 1023, 767, 0), 0);
}

// The engine asks GL inside a shape the script has open (after a list call
// it cannot tell whether the shape is still open); GL records an error for
// the question, which the script must not read. Its own errors it reads.
struct ErrorsCase {
  const char* name;
  const char* render;  // what gl.GetError gives at the end of render, in turn (null: not asked)
  const char* loop;    // and in the UI_Loop after it
};

void PrintTo(const ErrorsCase& c, std::ostream* os) { *os << c.name; }

class GlErrors : public TextGame, public ::testing::WithParamInterface<ErrorsCase> {};

TEST_P(GlErrors, AreOnlyThoseTheScriptMade) {
  const ErrorsCase& c = GetParam();
  GameRun r = RunCopy("gl_errors", {c.name});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  if (c.render != nullptr)
    EXPECT_TRUE(r.Has(std::string("render\t") + c.render)) << r.child.output;
  EXPECT_TRUE(r.Has(std::string("loop\t") + c.loop)) << r.child.output;
}

INSTANTIATE_TEST_SUITE_P(
    InsideAShape, GlErrors,
    ::testing::Values(ErrorsCase{"upload", "NO_ERROR", "NO_ERROR"},
                      ErrorsCase{"kept", "STACK_UNDERFLOW NO_ERROR", "NO_ERROR"},
                      // The text ends the shape: the script's gl.End meets none.
                      ErrorsCase{"render", "INVALID_OPERATION NO_ERROR", "NO_ERROR"},
                      ErrorsCase{"returned", nullptr, "NO_ERROR"}));

INSTANTIATE_TEST_SUITE_P(
    KeptAtAShapesStart, GlErrors,
    ::testing::Values(ErrorsCase{"same_twice", "STACK_UNDERFLOW NO_ERROR", "NO_ERROR"},
                      ErrorsCase{"each_once", "STACK_UNDERFLOW INVALID_ENUM NO_ERROR", "NO_ERROR"},
                      // GL holds the kept error's flag again: one flag, given once.
                      ErrorsCase{"again", "INVALID_ENUM NO_ERROR", "NO_ERROR"},
                      ErrorsCase{"again_call", "INVALID_ENUM NO_ERROR", "NO_ERROR"},
                      ErrorsCase{"other_after", "INVALID_ENUM STACK_UNDERFLOW NO_ERROR",
                                 "NO_ERROR"}),
    [](const ::testing::TestParamInfo<ErrorsCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(WhatTheScriptLeftSet, EngineUploads,
                         ::testing::Values("skip", "row_length", "transfer", "primitive",
                                           "bound"));

}  // namespace
