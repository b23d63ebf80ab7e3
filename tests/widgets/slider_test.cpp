// Sliders: their geometry, and the tab positions that raw key and mouse
// events through the window's input path lead to.
#include <sstream>
#include <string>
#include <vector>

#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameSliders.h"
#include "widget_fixture.h"

namespace {

// A vertical slider down the window's left edge: 23 pixels thick (768 x
// 0.03), arrow buttons 23 high, a track of 722 pixels from y = 23.
class SliderTest : public WidgetTest {
 protected:
  void Build(int tab, int total, int position) {
    slider_ = new SliderFrame(DummySliderFrame::Vertical, tab, total, position, gSliderView);
    slider_->GetPageBackKeys().AddHotKey(kGuiKeyPageUp);
    slider_->GetPageForwardKeys().AddHotKey(kGuiKeyPageDown);
    focus_ = Add(new FocusFrame(slider_));
    window()->AddFrame(Hidden(new FocusFrame(new SliderFrame(DummySliderFrame::Vertical, 1, 2, 0,
                                                              gSliderView))),
                       1, 0, 1, 0, 0);
    Frame();
  }
  static VundFrame* Hidden(VundFrame* f) {
    f->Hide();
    return f;
  }
  void Act(const std::string& a) {
    if (a.rfind("y=", 0) == 0) return MouseTo(11, std::stoi(a.substr(2)));
    if (a == "wait") {
      frame_ms_ = 600;
      return;
    }
    static const std::pair<const char*, VundKey> kKeys[] = {
        {"m", kKeyLeftMouseButton}, {"d", kKeyDown},     {"u", kKeyUp},
        {"pd", kKeyPageDown},       {"pu", kKeyPageUp},  {"tab", kKeyTab}};
    for (const auto& k : kKeys) {
      if (a.substr(1) != k.first) continue;
      if (a[0] == 'D') return Down(k.second);
      if (a[0] == 'U') return Up(k.second);
    }
    if (a != "-") ADD_FAILURE() << "unknown action " << a;
  }
  std::string Run(const std::string& script) {
    return RunScript(
        script,
        [this](const std::string& word) {
          EachAction(word, [this](const std::string& a) { Act(a); });
        },
        [this] { return std::to_string(slider_->GetTabPosition()); });
  }

  SliderFrame* slider_ = nullptr;
  FocusFrame* focus_ = nullptr;
};

struct SliderCase {
  const char* name;
  int tab, total, position;
  // One frame per word, '+' joins actions: y=N puts the pointer at that
  // height, D and U press and let go of m (the mouse button), d and u (the
  // arrow keys), pd and pu (the page keys), tab; wait makes a 600 ms frame.
  const char* script;
  // The tab position after each frame.
  const char* expected;
};

// With tab 10 of 100 the tab is 72 pixels long and position p starts at
// track pixel p x 650 / 90; a step is 1, a page 9.
const SliderCase kSliderCases[] = {
    {"down arrow clicked", 10, 100, 0, "y=750 Dm Um -", "0 0 1 1"},
    {"up arrow at the start", 10, 100, 0, "y=10 Dm Um -", "0 0 0 0"},
    {"up arrow clicked", 10, 100, 50, "y=10 Dm Um -", "50 50 49 49"},
    {"held arrow steps per repeating frame", 10, 100, 0, "y=750 Dm wait wait Um -",
     "0 0 1 2 3 3"},
    {"arrow keys step", 10, 100, 5, "Dd+Ud - Du+Uu -", "5 6 6 5"},
    {"page keys", 10, 100, 5, "Dpd+Upd Dpd+Upd Dpu+Upu", "14 23 14"},
    {"paging clamps", 10, 100, 85, "Dpd+Upd Dpd+Upd", "90 90"},
    {"page back at the start", 10, 100, 0, "Dpu+Upu", "0"},
    {"click beside the tab pages", 10, 100, 0, "y=500 Dm Um", "0 9 9"},
    {"click before the tab pages back", 10, 100, 50, "y=100 Dm Um", "50 41 41"},
    // The press pages at once, each repeat again; the tab's range at 45 is
    // 348 to 419 in the track, and the pointer at y = 400 (track pixel 377)
    // lies on it after the fifth page.
    {"held click pages until the tab arrives", 10, 100, 0, "y=400 Dm wait wait wait Um",
     "0 9 36 45 45 45"},
    // Pressed at track pixel 17, in position 2 (from pixel 14): the tab
    // keeps that offset of 14 under the pointer.
    {"drag the tab", 10, 100, 0, "y=40 Dm y=140 y=240 Um y=400", "0 0 14 28 28 28"},
    {"focus leaves during a drag", 10, 100, 0, "y=40 Dm y=140 Dtab+Utab y=300 Um",
     "0 0 14 14 14 14"},
    // The position is kept as given until something moves the tab.
    {"tab larger than the range", 200, 100, 0, "y=750 Dm Um Dpd+Upd y=400+Dm Um",
     "0 0 -100 -100 -100 -100"},
    {"empty range", 0, 0, 0, "y=750 Dm Um Dpd+Upd y=400+Dm y=500 Um", "0 0 0 0 0 0 0"},
};

TEST_F(SliderTest, InputSequences) {
  for (const SliderCase& c : kSliderCases) {
    SCOPED_TRACE(c.name);
    Build(c.tab, c.total, c.position);
    EXPECT_EQ(Run(c.script), c.expected);
    window()->ClearFrames();
    for (VundKey k : {kKeyLeftMouseButton, kKeyDown, kKeyUp, kKeyPageDown, kKeyPageUp, kKeyTab})
      Up(k);
    Frame(300);
  }
}

// A tab of 1 in 10 is 72 pixels long, but positions lie 72.2 apart: track
// pixel 360 (y = 383) falls between the tab at 4 (288 to 359) and at 5 (from
// 361). Held there, the tab pages towards the pointer and past it, and must
// not page back on later repeats.
TEST_F(SliderTest, HeldClickBetweenTwoTabPlacesNeverFlipsTheTab) {
  struct Hold {
    int from;
    const char* positions;
  };
  for (const Hold& h : {Hold{0, "0 1 4 5 5 5 5"}, Hold{9, "9 8 5 4 4 4 4"}}) {
    Build(1, 10, h.from);
    EXPECT_EQ(Run("y=383 Dm wait wait wait - Um"), h.positions);
    window()->ClearFrames();
    Up(kKeyLeftMouseButton);
    Frame(300);
  }
}

TEST_F(SliderTest, Geometry) {
  struct Geometry {
    int tab, total, track;
    int tab_length;
    std::vector<std::pair<int, int>> first_pixels;  // position, track pixel
    std::vector<std::pair<int, int>> positions;     // track pixel, position
  };
  const Geometry kGeometries[] = {
      {10, 100, 200, 19, {{0, 0}, {45, 90}, {90, 181}}, {{0, 0}, {3, 1}, {4, 2}, {90, 45}, {181, 90}}},
      {100, 100, 200, 200, {{0, 0}, {5, 0}}, {{0, 0}, {150, 0}}},
      {0, 0, 200, 200, {{0, 0}}, {{0, 0}, {199, 0}}},
      {0, 100, 200, 6, {{50, 97}}, {{97, 50}}},
      {1, 1000000, 200, 6, {{999999, 194}}, {{194, 999999}, {0, 5154}}},
      {10, 100, 0, 0, {{50, 0}}, {{0, 0}}},
  };
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(std::to_string(g.tab) + " of " + std::to_string(g.total));
    DummySliderFrame slider(DummySliderFrame::Vertical, g.tab, g.total, 0,
                            SliderButtonFrame::Factory, gSliderView);
    slider.UpdateSize(23, g.track + 46);
    ASSERT_EQ(slider.GetTrackLength(), g.track);
    EXPECT_EQ(slider.GetTabLength(), g.tab_length);
    for (const auto& p : g.first_pixels)
      EXPECT_EQ(slider.LogicalPositionToFirstPixelLocation(p.first), p.second) << p.first;
    for (const auto& p : g.positions)
      EXPECT_EQ(slider.PixelLocationToLogicalPosition(p.first), p.second) << p.first;
  }
}

TEST_F(SliderTest, TabPositionIsClamped) {
  DummySliderFrame slider(DummySliderFrame::Horizontal, 10, 100, 0, SliderButtonFrame::Factory,
                          gSliderView);
  slider.UpdateSize(246, 23);
  const std::pair<int, int> kClamps[] = {{-5, 0}, {95, 90}, {40, 40}};
  for (const auto& c : kClamps) {
    slider.SetTabPosition(c.first);
    EXPECT_EQ(slider.GetTabPosition(), c.second);
  }
  int x1, y1, x2, y2;
  slider.SetTabPosition(45);
  slider.GetTabCoordinates(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 23 + 90);
  EXPECT_EQ(x2, 23 + 90 + 18);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, 22);
}

}  // namespace
