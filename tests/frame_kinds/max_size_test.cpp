// Maximum-size frames: the scroll rules, the clip they hand the content, the
// make-visible requests and the pings that scroll them and climb on.
#include <gtest/gtest.h>

#include "sized_window.h"
#include "test_frames.h"
#include "Vund/source/VundFrameMaxSize.h"

TEST(ScrollRules, ScrollToShow) {
  struct Case {
    int scroll, view, content, low, high;
    bool center;
    int expected;
  };
  Case cases[] = {
      {50, 100, 100, 0, 10, false, 0},      // the content fits the view
      {0, 100, 500, 0, 10, true, -45},      // centred, past the start: not clamped
      {0, 100, 500, 0, 9, true, -45},       // (9 - 100) / 2 truncates toward zero
      {0, 100, 500, 490, 499, true, 444},   // centred, past the end
      {200, 100, 500, 150, 160, false, 150},  // before the view
      {200, 100, 500, 250, 299, false, 200},  // already shown
      {200, 100, 500, 300, 320, false, 221},  // after the view
      {0, 300, 1000, 900, 949, false, 650},
      {650, 300, 1000, 100, 149, false, 100},
      {200, 100, 500, 50, 250, false, 151},   // larger than the view, ends inside
      {200, 100, 500, 150, 400, false, 200},  // larger, the view already inside it
      {100, 100, 500, 150, 400, false, 150},  // larger, starts after the view's start
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetScrollToShow(c.scroll, c.view, c.content, c.low, c.high, c.center),
              c.expected)
        << c.scroll << " " << c.view << " " << c.content << " " << c.low << " " << c.high;
}

TEST(ScrollRules, ScrollAfterResize) {
  struct Case {
    const char* name;
    int scroll, old_view, old_content, new_view, new_content;
    int expected;
  };
  Case cases[] = {
      {"view unchanged", 200, 100, 500, 100, 500, 200},
      {"nothing to scroll before", 30, 500, 400, 300, 400, 0},
      {"keeps its proportion", 200, 100, 500, 200, 500, 150},
      {"evaluated in order", 100, 100, 300, 200, 300, 49},
      {"content shrank, view unchanged", 650, 300, 1000, 300, 400, 100},
      {"content shrank below the view", 650, 300, 1000, 300, 200, 0},
      {"centred scroll before the start stays", -45, 100, 500, 100, 400, -45},
      {"content grew, view unchanged", 650, 300, 1000, 300, 2000, 650},
      {"negative sizes: sum below 0", 5, -10, -5, 20, 100, 0},
      {"0 / 0", 0, -1, 0, 10, 100, 0},
      {"held at the pixel limit", 1000000000, 0, 1000000001, 1, 2000000000, 1000000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetScrollAfterResize(c.scroll, c.old_view, c.old_content, c.new_view,
                                   c.new_content),
              c.expected)
        << c.name;
}

using MaxFrames = SizedWindowTest;

TEST_F(MaxFrames, SizesAndTheClipOfTheContent) {
  Open(1000, 600);
  struct Case {
    const char* name;
    float max_w, max_h;
    int w, h;
    int clip[4];  // the clipped frame's, at (10, 20) with the window's clip
  };
  // A 400 x 1000 content offered 700 x 500.
  Case cases[] = {
      {"both limited", 0.2f, 0.5f, 200, 300, {10, 20, 209, 319}},
      {"width only", 0.2f, kNoSizeLimit, 200, 1000, {10, 0, 209, 599}},
      {"height only", kNoSizeLimit, 0.5f, 400, 300, {0, 20, 999, 319}},
      {"no limit: its own rectangle", kNoSizeLimit, kNoSizeLimit, 400, 1000,
       {10, 20, 409, 599}},
      {"the offer", kOfferedSize, kOfferedSize, 400, 500, {10, 20, 409, 519}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeafFrame* content = new LeafFrame("c", 400, 1000);
    MaxSizeFrame frame(content, c.max_w, c.max_h);
    frame.UpdateSize(700, 500);
    EXPECT_EQ(frame.GetWidth(), c.w);
    EXPECT_EQ(frame.GetHeight(), c.h);
    EXPECT_EQ(content->last_offer_w, 700);
    frame.SetPosition(10, 20, 0, 0, 999, 599);
    const ClippedFrame* clipped = frame.GetClippedFrame();
    EXPECT_EQ(clipped->GetClipX1(), c.clip[0]);
    EXPECT_EQ(clipped->GetClipY1(), c.clip[1]);
    EXPECT_EQ(clipped->GetClipX2(), c.clip[2]);
    EXPECT_EQ(clipped->GetClipY2(), c.clip[3]);
    EXPECT_EQ(content->GetX(), 10);
  }
  MaxSizeFrame empty(nullptr, 0.5f, 0.5f);
  empty.SetChild(nullptr);
  empty.UpdateSize(100, 100);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 0);
}

TEST_F(MaxFrames, ExactFramesTakeExactlyTheirSize) {
  Open(1000, 600);
  for (int child_w : {50, 300}) {
    ExactWidthFrame exact(new LeafFrame("c", child_w, 10), 0.2f, 0.5f);
    exact.UpdateSize(700, 500);
    EXPECT_EQ(exact.GetWidth(), 200) << child_w;
    ExactHeightFrame offered(new LeafFrame("c", 10, child_w), kOfferedSize);
    offered.UpdateSize(700, 150);
    EXPECT_EQ(offered.GetHeight(), 150) << child_w;
  }
}

TEST_F(MaxFrames, MakeVisibleScrollsAndRepositionsAtOnce) {
  Open(1000, 600);
  LeafFrame* content = new LeafFrame("c", 50, 500);
  MaxSizeFrame frame(content, kNoSizeLimit, kOfferedSize);
  frame.UpdateSize(50, 100);
  frame.SetPosition(0, 10, 0, 0, 999, 599);
  frame.AbsoluteMakeVisible(0, 200, 0, 299, false);
  EXPECT_EQ(frame.GetYOffset(), -200);
  EXPECT_EQ(content->GetY(), 10 - 200);
  // A larger view keeps the scroll's proportion of the range.
  frame.UpdateSize(50, 200);
  EXPECT_EQ(frame.GetYOffset(), -150);
  frame.SetPosition(0, 10, 0, 0, 999, 599);
  EXPECT_EQ(content->GetY(), 10 - 150);
  // Centred near the start: past it, on purpose.
  frame.UpdateSize(50, 100);
  frame.AbsoluteMakeVisible(0, 0, 0, 10, true);
  EXPECT_EQ(frame.GetYOffset(), 45);
  EXPECT_EQ(content->GetY(), 10 + 45);
}

TEST_F(MaxFrames, RelativeRequestsWaitForTheLayoutAndUseTheFullSize) {
  Open(1000, 600);
  LeafFrame* content = new LeafFrame("c", 50, 1000);
  MaxHeightFrame frame(content, 0.5f);
  frame.UpdateSize(50, 600);
  frame.RelativeMakeVisible(0.9f, 0.95f, false);
  EXPECT_EQ(frame.GetMaxSizeFrame()->GetYOffset(), 0);
  frame.SetPosition(0, 0, 0, 0, 999, 599);
  // 950 - 300 + 1 from int(1000 x 0.95 + 0.5); a relative ping would take 999.
  EXPECT_EQ(frame.GetMaxSizeFrame()->GetYOffset(), -651);
  EXPECT_EQ(content->GetY(), -651);
  frame.SetPosition(0, 0, 0, 0, 999, 599);  // carried out once
  EXPECT_EQ(frame.GetMaxSizeFrame()->GetYOffset(), -651);
}

// In the window: pings from the content scroll the frame, and the request
// climbs on moved by as much as the content moved.
TEST_F(MaxFrames, PingsScrollAndClimbOn) {
  Open(1000, 600);
  LeafFrame* content = new LeafFrame("c", 200, 1000);
  MaxHeightFrame* max = new MaxHeightFrame(content, 0.5f);
  NamedSingle* above = new NamedSingle("above", max);
  window()->AddFrame(above, 0, 0, 0, 0, 0);
  system()->Think();
  ASSERT_EQ(max->GetHeight(), 300);
  int top = max->GetY();

  content->AddPing(new VundFrame::AbsolutePing(content, 0, 900, 10, 949, false));
  system()->Think();
  EXPECT_EQ(max->GetMaxSizeFrame()->GetYOffset(), -650);
  EXPECT_EQ(content->GetY(), top - 650);
  ASSERT_EQ(above->pings.size(), 1u);
  EXPECT_EQ(above->pings[0], (std::vector<int>{0, 250, 10, 299}));

  content->AddPing(new VundFrame::AbsolutePing(content, 0, 100, 10, 149, false));
  system()->Think();
  EXPECT_EQ(max->GetMaxSizeFrame()->GetYOffset(), -100);

  // Scrolled to -650 and then the content shrinks to 400: the view shows its
  // end, not the empty space past it.
  content->AddPing(new VundFrame::AbsolutePing(content, 0, 900, 10, 949, false));
  system()->Think();
  ASSERT_EQ(max->GetMaxSizeFrame()->GetYOffset(), -650);
  content->SetWant(200, 400);
  system()->Think();
  EXPECT_EQ(max->GetMaxSizeFrame()->GetYOffset(), -100);
  EXPECT_EQ(content->GetY(), top - 100);
}
