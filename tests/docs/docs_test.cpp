// The docs against the engine. Each step of docs/first-game.md runs as the
// page says, without a display, and its picture shows what the step draws;
// the page's code is its step's own file; no log sample in the docs carries
// a line number of the engine's source, which moves with every edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "game_run.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kRoot = SOURCE_ROOT;
const std::string kSteps = kRoot + "/docs/first-game";
constexpr int kStepCount = 6;

struct Rgb {
  int r, g, b;
};

bool Near(const unsigned char* p, Rgb c, int tolerance = 8) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
         std::abs(p[2] - c.b) <= tolerance;
}

// Whether any pixel of the box [x0, x1) x [y0, y1) is near the colour.
bool AnyNear(const Shot& shot, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Near(shot.At(x, y), c, 40)) return true;
  return false;
}

struct StepCase {
  int step;
  bool sprite;  // the ship from data/ship.png
  bool title;   // the coloured title
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "step" << c.step; }

class FirstGameStep : public ::testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    LinkTestFont(dir_);
  }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

// The ship, four times its 13 x 14 pixels, at the bottom of the window.
constexpr int kShipX = (1024 - 13 * 4) / 2, kShipY = 768 - 14 * 4 - 20;
constexpr Rgb kHull{170, 190, 230}, kFlame{255, 150, 40}, kBlack{0, 0, 0};

TEST_P(FirstGameStep, RunsAndDrawsWhatThePageSays) {
  const StepCase& c = GetParam();
  CopyGame(kSteps, "step" + std::to_string(c.step), dir_);
  CopyEngineScripts(ENGINE_SCRIPTS, dir_);
  // The save file goes to this folder's config folder; sounds load and play
  // to nothing, as on a machine with a card.
  GameRun r = RunGame({ENGINE, "screenshot", dir_ + "/shot.png"}, dir_,
                      {"HOME=" + dir_, "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(r.child.exit_code, 0) << r.child.output;
  EXPECT_FALSE(r.HasPiece("Error at")) << r.child.output;
  Shot shot;
  ASSERT_TRUE(ReadPng(dir_ + "/shot.png", &shot)) << r.child.output;
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  if (c.step == 1) {
    EXPECT_TRUE(AnyNear(shot, 38, 40, 300, 70, {255, 255, 255}));
  }
  if (c.title) {
    EXPECT_TRUE(AnyNear(shot, 300, 15, 724, 90, {255, 204, 51}));
  }
  if (c.sprite) {
    // Each of the picture's pixels a whole 4 x 4 block: the corners at the
    // texel centres, the edge columns and rows whole, the background clear.
    struct Block {
      int column, row;
      Rgb colour;
    };
    const Block blocks[] = {{6, 0, kHull},   {0, 0, kBlack},  {0, 8, kHull},
                            {12, 8, kHull},  {6, 13, kFlame}, {12, 13, kBlack}};
    for (const Block& b : blocks)
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          EXPECT_TRUE(Near(shot.At(kShipX + b.column * 4 + dx, kShipY + b.row * 4 + dy), b.colour))
              << "the ship's pixel " << b.column << ", " << b.row << " at " << dx << ", " << dy;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FirstGameStep,
                         ::testing::Values(StepCase{1, false, false}, StepCase{2, true, false},
                                           StepCase{3, true, true}, StepCase{4, true, true},
                                           StepCase{5, true, true}, StepCase{6, true, true}));

// Every block of Lua on the page is a piece of the file of the step whose
// section it is in, and every step has its section.
TEST(FirstGamePage, ShowsEachStepsOwnCode) {
  std::istringstream page(ReadFile(kRoot + "/docs/first-game.md"));
  ASSERT_TRUE(page.good());
  const std::regex heading("^## Step ([0-9]+):");
  int step = 0, sections = 0, blocks = 0;
  std::string line, block;
  bool in_block = false;
  while (std::getline(page, line)) {
    std::smatch m;
    if (!in_block && std::regex_search(line, m, heading)) {
      step = std::stoi(m[1]);
      ++sections;
      EXPECT_EQ(step, sections) << line;
    } else if (!in_block && line == "```lua") {
      in_block = true;
      block.clear();
    } else if (in_block && line == "```") {
      in_block = false;
      ++blocks;
      ASSERT_GT(step, 0) << "a block before the first step:\n" << block;
      const std::string file = ReadFile(kSteps + "/step" + std::to_string(step) + "/data/stage.lua");
      EXPECT_NE(file.find(block), std::string::npos)
          << "not in step" << step << "/data/stage.lua:\n" << block;
    } else if (in_block) {
      block += line + "\n";
    }
  }
  EXPECT_FALSE(in_block);
  EXPECT_EQ(sections, kStepCount);
  EXPECT_GE(blocks, kStepCount);
  for (int s = 1; s <= kStepCount; ++s)
    EXPECT_TRUE(fs::exists(kSteps + "/step" + std::to_string(s) + "/data/stage.lua")) << s;
}

// A log sample writes an engine source line as LINE (core.cpp:LINE): a
// number there would be wrong after the next edit of that file.
TEST(DocSamples, CarryNoLineNumbersOfTheEngine) {
  std::vector<std::string> pages = {kRoot + "/README.md", kRoot + "/CONVENTIONS.md"};
  for (const auto& entry : fs::directory_iterator(kRoot + "/docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path().string());
  const std::regex numbered("[A-Za-z_]+\\.(cpp|h|inc):[0-9]+");
  for (const std::string& path : pages) {
    const std::string text = ReadFile(path);
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, numbered)) << path << ": " << m.str();
  }
}

}  // namespace
