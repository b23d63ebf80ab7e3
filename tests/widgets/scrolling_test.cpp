// Scrolling frames: sliders that come and go with the content's size, the
// view they leave, and the scrolls that keys and pings cause.
#include <sstream>
#include <string>

#include "Vund/source/VundFrameScrolling.h"
#include "Vund/source/VundFrameSliders.h"
#include "test_frames.h"
#include "widget_fixture.h"

namespace {

// Sliders are 23 pixels thick in a 768-pixel-high window.
TEST_F(WidgetTest, ScrollingFrameSizes) {
  struct Size {
    int content_w, content_h, offer_w, offer_h;
    bool horizontal, vertical;
    int view_w, view_h, w, h;
  };
  const Size kSizes[] = {
      {100, 50, 300, 200, false, false, 100, 50, 100, 50},
      {400, 50, 300, 200, true, false, 300, 50, 300, 73},
      {400, 190, 300, 200, true, true, 277, 177, 300, 200},
      // Fits in width until the vertical slider takes its room.
      {290, 400, 300, 200, true, true, 277, 177, 300, 200},
      {100, 400, 300, 200, false, true, 100, 200, 123, 200},
      // A view lower than a slider is thick stays empty, not negative.
      {400, 50, 300, 10, true, true, 277, 0, 300, 23},
      {400, 50, 10, 10, true, true, 0, 0, 23, 23},
      {0, 0, 300, 200, false, false, 0, 0, 0, 0},
  };
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.content_w) + "x" + std::to_string(s.content_h) + " in " +
                 std::to_string(s.offer_w) + "x" + std::to_string(s.offer_h));
    UnfocusableScrollingFrame f(new LeafFrame("content", s.content_w, s.content_h), gSliderView);
    f.UpdateSize(s.offer_w, s.offer_h);
    f.SetPosition(0, 0, 0, 0, 1023, 767);
    EXPECT_EQ(f.GetHorizontalSlider() != nullptr, s.horizontal);
    EXPECT_EQ(f.GetVerticalSlider() != nullptr, s.vertical);
    EXPECT_EQ(f.GetViewWidth(), s.view_w);
    EXPECT_EQ(f.GetViewHeight(), s.view_h);
    EXPECT_EQ(f.GetWidth(), s.w);
    EXPECT_EQ(f.GetHeight(), s.h);
    // Paging never scrolls past the content nor before it.
    for (int i = 0; i < 3; i++) {
      f.PageDown();
      f.PageRight();
    }
    EXPECT_GE(f.GetXOffset(), 0);
    EXPECT_GE(f.GetYOffset(), 0);
    EXPECT_LE(f.GetXOffset(), std::max(s.content_w - s.view_w, 0));
    EXPECT_LE(f.GetYOffset(), std::max(s.content_h - s.view_h, 0));
  }
}

TEST_F(WidgetTest, ScrollingFollowsTheContentAndItsPings) {
  LeafFrame* content = new LeafFrame("content", 1200, 50);
  UnfocusableScrollingFrame f(content, gSliderView);
  f.UpdateSize(300, 200);
  f.SetPosition(0, 0, 0, 0, 1023, 767);
  // A cursor at content x 900: its high edge comes to the view's last column.
  f.OnChildPing(content->GetParent(), 890, 0, 900, 10, false);
  EXPECT_EQ(f.GetXOffset(), 601);
  f.ScrollLeft();
  EXPECT_EQ(f.GetXOffset(), 601 - 30);
  f.ScrollUp();  // no vertical slider
  EXPECT_EQ(f.GetYOffset(), 0);
  // A content that shrinks below the view loses its slider and offset.
  content->SetWant(200, 50);
  f.UpdateSize(300, 200);
  EXPECT_EQ(f.GetHorizontalSlider(), nullptr);
  EXPECT_EQ(f.GetXOffset(), 0);
  EXPECT_EQ(f.GetWidth(), 200);
}

TEST_F(WidgetTest, RelativeRequestBeforeTheFirstLayout) {
  UnfocusableScrollingFrame f(new LeafFrame("content", 1000, 1000), gSliderView);
  f.RelativeMakeVisible(0, 1, 0, 1, false);
  f.UpdateSize(300, 200);
  f.SetPosition(0, 0, 0, 0, 1023, 767);
  EXPECT_EQ(f.GetXOffset(), 0);
  EXPECT_EQ(f.GetYOffset(), 1000 - 177);
}

// A 2000 x 1500 content in the whole window: the view is 1001 x 745, a step
// 101 x 75, a page 901 x 671.
class ScrollingTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    other_ = Add(new LoggingFocusFrame("other", new LeafFrame("leaf", 10, 10)));
    scrolling_ = Add(new ScrollingFrame(new LeafFrame("content", 2000, 1500), gSliderView));
    Frame();
  }
  std::string Run(const std::string& script) {
    static const std::pair<const char*, VundKey> kKeys[] = {
        {"pd", kKeyPageDown}, {"pu", kKeyPageUp}, {"d", kKeyDown}, {"r", kKeyRight},
        {"u", kKeyUp}, {"w", kKeyMouseWheelDown}};
    return RunScript(
        script,
        [this](const std::string& word) {
          for (const auto& k : kKeys)
            if (word == k.first) Tap(k.second);
          if (word == "focus") window()->DemandFocus(scrolling_, false);
        },
        [this] {
          UnfocusableScrollingFrame* f = scrolling_->GetScrollingFrame();
          return std::to_string(f->GetXOffset()) + "," + std::to_string(f->GetYOffset());
        });
  }
  LoggingFocusFrame* other_ = nullptr;
  ScrollingFrame* scrolling_ = nullptr;
};

TEST_F(ScrollingTest, KeysScroll) {
  EXPECT_EQ(Run("focus pd pd pd pu"), "0,0 0,671 0,755 0,755 0,84");
  EXPECT_EQ(Run("d - u -"), "0,84 0,159 0,159 0,84");
  EXPECT_EQ(Run("r - w - -"), "0,84 101,84 101,84 101,159 101,159");
}

// The arrow buttons' keys pull the focus to the scrolling frame; the page
// keys, held by the sliders themselves, do not.
TEST_F(ScrollingTest, ArrowKeysPullTheFocus) {
  ASSERT_EQ(window()->GetFocusFrame(), other_);
  EXPECT_EQ(Run("pd -"), "0,0 0,0");
  EXPECT_EQ(window()->GetFocusFrame(), other_);
  EXPECT_EQ(Run("d -"), "0,0 0,75");
  EXPECT_EQ(window()->GetFocusFrame(), scrolling_);
}

}  // namespace
