// The performance bar in a real window: blocks and their nesting, the checks
// that end the program, the once-a-frame restart, and the bars as drawn with
// the window's own GL state (face culling included).
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"
#include "child_process.h"
#include "torvy/perfbar.h"
#include "torvy/perfbar_frame.h"

namespace {

const int kW = 1000, kH = 700;

struct Rgb {
  int r, g, b;
};

// The back buffer, read by the frame drawn last; top row first.
std::vector<unsigned char> gShot;
bool gTakeShot = false;

class ShotFrame : public VundFrame {
 public:
  void Render() const override {
    if (!gTakeShot) return;
    std::vector<unsigned char> up(size_t(kW) * kH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    gShot.resize(up.size());
    for (int y = 0; y < kH; y++)
      std::copy(&up[size_t(kH - 1 - y) * kW * 4], &up[size_t(kH - y) * kW * 4],
                &gShot[size_t(y) * kW * 4]);
  }
};

// Draws the chunks it is given, as the bar's frame would draw its own.
class ChunkFrame : public VundFrame {
 public:
  std::vector<PerfChunk> chunks;
  void Render() const override { draw_performance_chunks(chunks, 1000); }
};

Rgb At(int x, int y) {
  const unsigned char* p = &gShot[(size_t(y) * kW + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Is(Rgb c, int r, int g, int b) {
  return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

class PerfbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    System::Init();
    ASSERT_TRUE(window()->Create(kW, kH, false, VundWindowSettings()));
    ASSERT_EQ(window()->GetWidth(), kW);
    ASSERT_EQ(window()->GetHeight(), kH);
    startPerformanceBar();
  }
  void TearDown() override {
    perfbar_enabled = false;
    window()->ClearFrames();
    System::ShutDown();
  }
  // Draws one frame with the shot frame on top, and keeps its picture.
  void Shoot() {
    window()->AddFrame(new ShotFrame, 0.5f, 0.5f, 0.5f, 0.5f, 1000000);
    gTakeShot = true;
    system()->Think();
    gTakeShot = false;
  }
};

PerfChunk Chunk(float start, float end, float r, float g, float b, int depth) {
  PerfChunk c;
  c.start = start;
  c.end = end;
  c.r = r;
  c.g = g;
  c.b = b;
  c.depth = depth;
  return c;
}

TEST_F(PerfbarTest, BlocksNestAndEndInOrder) {
  {
    PerfStack outer(0, 0, 0.5f);
    { PerfStack inner(0.5f, 0, 0); }
    PerfBarManager script(0, 1, 0);
    script.Destroy();
    script.Destroy();  // a second Destroy does nothing
  }
  const std::vector<PerfChunk>& c = performance_chunks();
  ASSERT_EQ(c.size(), 3u);
  // In the order they ended: the inner one, the script's, then the outer.
  EXPECT_EQ(c[0].r, 0.5f);
  EXPECT_EQ(c[0].depth, 1);
  EXPECT_EQ(c[1].g, 1);
  EXPECT_EQ(c[1].depth, 1);
  EXPECT_EQ(c[2].b, 0.5f);
  EXPECT_EQ(c[2].depth, 0);
  for (const PerfChunk& k : c) EXPECT_LE(k.start, k.end);
  EXPECT_LE(c[2].start, c[0].start);
  EXPECT_GE(c[2].end, c[1].end);
  startPerformanceBar();
  EXPECT_TRUE(performance_chunks().empty());
}

// Each ends the process through the failure path with the check's text.
TEST_F(PerfbarTest, ChecksEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string dir = MakeTempDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EXPECT_DEATH(
      {
        PerfStack* a = new PerfStack(1, 0, 0);
        new PerfStack(0, 1, 0);
        delete a;
      },
      "pstack.top\\(\\).first == this");
  EXPECT_DEATH(
      {
        PerfStack open(1, 0, 0);
        startPerformanceBar();
      },
      "pstack.empty\\(\\)");
  EXPECT_DEATH(
      {
        PerfStack open(1, 0, 0);
        drawPerformanceBar();
      },
      "pstack.empty\\(\\)");
  // A script's timer that is collected, not destroyed, stays open.
  EXPECT_DEATH(
      {
        delete new PerfBarManager(1, 1, 1);
        Perfbar bar;
        bar.Render();
      },
      "pstack.empty\\(\\)");
  RemoveTree(dir);
}

TEST_F(PerfbarTest, RestartsOnceAFrameWhenTheBarWasNotDrawn) {
  // A frame that drew the bar: the host's call leaves its blocks alone.
  Perfbar bar;
  bar.Render();
  { PerfStack loop(0, 0, 0.5f); }
  restart_performance_bar_if_not_drawn();
  EXPECT_EQ(performance_chunks().size(), 1u);
  // A frame that drew nothing (a minimised window): the call restarts.
  { PerfStack gc(0, 0.5f, 0); }
  restart_performance_bar_if_not_drawn();
  EXPECT_TRUE(performance_chunks().empty());
  for (int frame = 0; frame < 100; frame++) {
    { PerfStack loop(0, 0, 0.5f); }
    { PerfStack gc(0, 0.5f, 0); }
    restart_performance_bar_if_not_drawn();
  }
  EXPECT_TRUE(performance_chunks().empty());
}

TEST_F(PerfbarTest, BarsAndMarkWhereTheScaleSays) {
  // Times from 1000 us: a 1/60 s block, a nested one from 2000 to 6000 us.
  ChunkFrame* frame = new ChunkFrame;
  frame->chunks = {Chunk(3000, 6000, 0.5f, 0, 0, 1), Chunk(1000, 17666.7f, 0, 0, 0.5f, 0)};
  window()->AddFrame(frame, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  Shoot();
  ASSERT_EQ(gShot.size(), size_t(kW) * kH * 4);
  // Depth 0: x 981 to 989, y 0 to 6/7 of the height (600).
  EXPECT_TRUE(Is(At(985, 2), 0, 0, 128));
  EXPECT_TRUE(Is(At(985, 300), 0, 0, 128));
  EXPECT_TRUE(Is(At(985, 597), 0, 0, 128));
  EXPECT_TRUE(Is(At(982, 300), 0, 0, 128));
  EXPECT_TRUE(Is(At(989, 300), 0, 0, 128));
  EXPECT_TRUE(Is(At(985, 640), 0, 0, 0));
  EXPECT_TRUE(Is(At(992, 300), 0, 0, 0));
  EXPECT_TRUE(Is(At(979, 300), 0, 0, 0));
  // Depth 1: x 971 to 979, y from 2000 us (72) to 5000 us (180).
  EXPECT_TRUE(Is(At(975, 75), 128, 0, 0));
  EXPECT_TRUE(Is(At(975, 177), 128, 0, 0));
  EXPECT_TRUE(Is(At(975, 68), 0, 0, 0));
  EXPECT_TRUE(Is(At(975, 184), 0, 0, 0));
  // The white mark at 6/7 of the height, from x 970 to the right edge.
  EXPECT_TRUE(Is(At(999, 602), 255, 255, 255));
  EXPECT_TRUE(Is(At(985, 602), 255, 255, 255));
  EXPECT_TRUE(Is(At(971, 602), 255, 255, 255));
  EXPECT_TRUE(Is(At(966, 602), 0, 0, 0));
  EXPECT_TRUE(Is(At(985, 610), 0, 0, 0));
}

TEST_F(PerfbarTest, WithNoBlocksOnlyTheMarkOfOneColumn) {
  window()->AddFrame(new ChunkFrame, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  Shoot();
  EXPECT_TRUE(Is(At(995, 602), 255, 255, 255));
  EXPECT_TRUE(Is(At(991, 602), 255, 255, 255));
  EXPECT_TRUE(Is(At(986, 602), 0, 0, 0));
}

// Times the frame's drawing for at least a known span; restarts the bar first
// so the block begins at its top however slow the machine is.
class BusyFrame : public VundFrame {
 public:
  void Render() const override {
    startPerformanceBar();
    PerfStack block(0, 0, 0.5f);
    int64_t until = system()->GetTimeMicro() + 8400;
    while (system()->GetTimeMicro() < until) {
    }
  }
};

TEST_F(PerfbarTest, TheBarsFrameDrawsWhenSwitchedOnAndAlwaysRestarts) {
  window()->AddFrame(new BusyFrame, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  window()->AddFrame(new Perfbar, 0.5f, 0.5f, 0.5f, 0.5f, 100000);
  // Off: nothing drawn, blocks still emptied at each drawing.
  Shoot();
  EXPECT_TRUE(performance_chunks().empty());
  for (int y = 0; y < kH; y++) ASSERT_TRUE(Is(At(985, y), 0, 0, 0)) << y;
  // On: the block of at least 8400 us is a bar of at least 0.432 of the
  // height (302 rows) in the first column.
  set_perfbar(true);
  Shoot();
  EXPECT_TRUE(performance_chunks().empty());
  int first = -1;
  for (int y = 0; y < kH && first < 0; y++)
    if (Is(At(985, y), 0, 0, 128)) first = y;
  ASSERT_GE(first, 0);
  for (int y = first; y < first + 302; y++) ASSERT_TRUE(Is(At(985, y), 0, 0, 128)) << y;
  EXPECT_TRUE(Is(At(985, 602), 255, 255, 255));
  if (const char* out = getenv("PERFBAR_SHOT")) {
    FILE* f = fopen(out, "wb");
    if (f) {
      fprintf(f, "P6 %d %d 255\n", kW, kH);
      for (size_t i = 0; i < gShot.size(); i += 4) fwrite(&gShot[i], 1, 3, f);
      fclose(f);
    }
  }
}

}  // namespace
