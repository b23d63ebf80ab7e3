// The System: its clock, pacing, frame rate, log lines and shut-down.
#include <gtest/gtest.h>

#include <regex>

#include "system_fixture.h"
#include "Vund/source/Input.h"

using SystemClock = SystemTest;

TEST_F(SystemClock, FirstThinkReturnsTheTimeSinceStart) {
  FakeOs::state().time += 37;
  EXPECT_EQ(system()->Think(), 37);
  EXPECT_EQ(system()->GetTime(), 37);
  EXPECT_EQ(system()->GetTimeMicro(), 37000);
  EXPECT_EQ(system()->GetFrameCount(), 1);
  EXPECT_EQ(FakeOs::state().pumps, 1);
  EXPECT_EQ(FakeOs::state().swaps, 1);
}

TEST_F(SystemClock, WithoutVSyncNoPacing) {
  for (int i = 0; i < 10; i++) {
    FakeOs::state().time += 3;
    EXPECT_EQ(system()->Think(), 3);
  }
  EXPECT_TRUE(FakeOs::state().sleeps.empty());
  EXPECT_EQ(FakeOs::state().refresh_reads, 0);
}

TEST_F(SystemClock, PacingTarget) {
  window()->SetVSync(true);
  FakeOs::state().swap_ms = 3;
  // The next frame starts one refresh period (16 ms at 60 Hz) after the
  // previous one began, plus the previous swap.
  EXPECT_EQ(system()->Think(), 16);
  EXPECT_EQ(FakeOs::state().sleeps, std::vector<int>({16}));
  EXPECT_EQ(system()->Think(), 19);
  FakeOs::state().time += 30;  // a slow frame: no sleep
  EXPECT_EQ(system()->Think(), 33);
  EXPECT_EQ(FakeOs::state().sleeps.size(), 2u);

  // The rate is read again only after 1000 ms of frames (slow ones here:
  // paced frames 19 ms apart would show a swap that does not wait).
  FakeOs::state().refresh_rate = 100;
  int before = FakeOs::state().refresh_reads;
  EXPECT_EQ(before, 1);
  int reread_at = -1;
  for (int i = 0; i < 60 && reread_at < 0; i++) {
    FakeOs::state().time += 20;
    system()->Think();
    if (FakeOs::state().refresh_reads > before) reread_at = system()->GetTime();
  }
  EXPECT_GE(reread_at, 1000);
  EXPECT_EQ(system()->Think(), 13);  // 10 ms at 100 Hz, plus the swap
}

namespace {
// Runs frames until the System has run `ms` of them; the dt of each.
std::vector<int> FramesFor(int ms) {
  std::vector<int> dts;
  for (int total = 0; total < ms;) {
    dts.push_back(system()->Think());
    total += dts.back();
  }
  return dts;
}
}  // namespace

TEST_F(SystemClock, WhereTheSwapDoesNotWaitFramesComeOneRefreshApart) {
  struct Case {
    const char* what;
    bool refused;  // the platform says so; else the frames show it
    int swap_ms;
  } cases[] = {{"interval refused", true, 3},
               {"interval ignored, slow swap", false, 3},
               {"interval ignored, quick swap", false, 0}};
  for (const Case& c : cases) {
    System::ShutDown();
    FakeOs::Reset();
    System::Init();
    ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
    FakeOs::state().swap_interval_refused = c.refused;
    FakeOs::state().swap_ms = c.swap_ms;
    window()->SetVSync(true);
    // A measured verdict needs a second of frames; the platform's is at once.
    FramesFor(c.refused ? 17 : 2100);
    std::vector<int> dts = FramesFor(3000);
    int total = 0;
    for (int dt : dts) {
      EXPECT_TRUE(dt == 16 || dt == 17) << c.what << ": " << dt;
      total += dt;
    }
    // 60 Hz: 180 frames in 3 s, the fractions of a millisecond kept.
    EXPECT_EQ(dts.size(), 180u) << c.what << " in " << total << " ms";
  }
}

TEST_F(SystemClock, WhereTheSwapWaitsTheTargetCountsTheSwap) {
  FakeOs::state().swap_waits = true;
  window()->SetVSync(true);
  int start = FakeOs::state().time;  // the previous frame's start
  int swap = 0;                      // what its swap took
  int light_start = 0;
  for (int frame = 0; frame < 300; frame++) {
    // A second of frames slower than the display: their swaps come two
    // refreshes apart, which says nothing about the swap.
    if (frame >= 120 && frame < 180) FakeOs::state().time += 20;
    if (frame == 240) light_start = start;
    int now = FakeOs::state().time;
    int target = start + swap + 16;
    start += system()->Think();
    ASSERT_EQ(start, std::max(now, target)) << "frame " << frame;
    swap = FakeOs::state().time - start;
  }
  // And the swaps hold the display's rate.
  EXPECT_NEAR(start - light_start, 1000, 1);
}

TEST_F(SystemClock, FrameRate) {
  // 10 ms frames: no rate until a second sample 50 ms after the first.
  for (int i = 0; i < 5; i++) {
    system()->Think();
    EXPECT_EQ(system()->GetFrameRate(), 0) << i;
    FakeOs::state().time += 10;
  }
  system()->Think();
  EXPECT_FLOAT_EQ(system()->GetFrameRate(), 100);
  // 20 ms frames from here on: once the ring of 20 samples has wrapped, the
  // rate covers only the new frames.
  for (int i = 0; i < 60; i++) {
    FakeOs::state().time += 20;
    system()->Think();
  }
  EXPECT_FLOAT_EQ(system()->GetFrameRate(), 50);
}

TEST_F(SystemClock, ModesAndFiles) {
  FakeOs::state().modes = {{640, 480}, {800, 500}, {800, 600}, {1024, 768}, {1280, 560}};
  EXPECT_EQ(system()->GetFullScreenModes(800, 600),
            (std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}}));
  FakeOs::state().files = {"a.png", "png", "apng", "a.PNG", "b.jpg", ".png"};
  EXPECT_EQ(system()->ListFiles("d", {"png"}), (std::vector<std::string>{"a.png", ".png"}));
  EXPECT_EQ(system()->ListFiles("d", {"jpg", "png"}),
            (std::vector<std::string>{"a.png", "b.jpg", ".png"}));
  EXPECT_EQ(system()->ListFiles("d", {}).size(), 6u);
  FakeOs::state().subdirectories = {"sub"};
  EXPECT_EQ(system()->ListSubdirectories("d"), std::vector<std::string>({"sub"}));
}

TEST_F(SystemClock, DerivedKeysAndStyleAreReady) {
  EXPECT_NE(gButtonView, nullptr);
  EXPECT_EQ(gGuiTextStyle.font, nullptr);  // no font until the host loads one
  EXPECT_NE(input(), nullptr);
  EXPECT_NE(sound_manager(), nullptr);
}

TEST_F(SystemClock, LogLines) {
  ::testing::internal::CaptureStderr();
  FakeOs::state().time += 1500;
  LOGF("while up");
  System::ShutDown();
  LOGF("after");
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_search(out, std::regex(R"(\[  0f   1\.500s system_test\.cpp: *\d+\] while up)")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex(R"(\[\(sys uninit\)  system_test\.cpp: *\d+\] after)")))
      << out;
}

TEST_F(SystemClock, ShutDownTwiceDestroysOnce) {
  System::ShutDown();
  System::ShutDown();
  EXPECT_EQ(FakeOs::state().shutdowns, 1);
  // And the framework starts again in the same process.
  System::Init();
  ASSERT_TRUE(window()->Create(640, 480, false, VundWindowSettings()));
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  delete font;
}

namespace {
// A frame that fails while the window's tree is destroyed.
class FailingOnDelete : public VundFrame {
 public:
  ~FailingOnDelete() override { ASSERT(!"frame destroyed"); }
  void Render() const override {}
};
}  // namespace

TEST_F(SystemClock, FailureDuringShutDownDoesNotShutDownTwice) {
  // The failure ends the process; the exit handler must find the shut-down
  // already under way rather than delete the System a second time.
  EXPECT_EXIT(
      {
        window()->AddFrame(new FailingOnDelete, 0, 0, 0, 0, 0);
        System::ShutDown();
      },
      ::testing::ExitedWithCode(255), "!\"frame destroyed\"");
}

TEST_F(SystemClock, WaitForKeyPressEndsWhenTheWindowIsGone) {
  window()->Destroy();
  EXPECT_EQ(input()->WaitForKeyPress(true, true, true), kKeyNone);
}

TEST_F(SystemClock, WaitForKeyPressReturnsTheFirstKeyPressedWhileItWaits) {
  const VundKey kA(97, -1), kB(98, -1);
  system()->Think();   // past the new window's first frame, which clears keys
  FakeOs::Key(kB, 1);  // pressed before the wait: its first frame takes it
  // Frames 3 to 5 of the wait: keys it was not asked for, then A.
  FakeOs::state().on_pump = [&] {
    int frame = FakeOs::state().pumps - 1;
    if (frame == 3) FakeOs::Key(kKeyLeftShift, 1);
    if (frame == 4) FakeOs::Key(kKeyLeftMouseButton, 1);
    if (frame == 5) FakeOs::Key(kA, 1);
    FakeOs::state().time += 10;
  };
  EXPECT_EQ(input()->WaitForKeyPress(false, false, false), kA);
  EXPECT_EQ(FakeOs::state().pumps - 1, 5);
  FakeOs::state().on_pump = nullptr;
}

TEST_F(SystemClock, APlatformQuitRequestDestroysTheWindowDuringThePump) {
  FakeOs::RequestQuit();
  EXPECT_TRUE(window()->IsCreated());  // nothing before the pump runs
  system()->Think();
  EXPECT_FALSE(window()->IsCreated());
  EXPECT_EQ(FakeOs::state().open_windows, 0);
  EXPECT_EQ(input()->WaitForKeyPress(true, true, true), kKeyNone);
}
