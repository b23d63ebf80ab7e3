// The frame rate, arrow, input box and window frames in the default style.
#include <gtest/gtest.h>

#include "test_frames.h"
#include "system_fixture.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameSimple.h"
#include "Vund/source/VundFrameText.h"

using SimpleFrames = StyledTest;

// Before any system time has passed, the frame shows 0.00. A second Think that leaves the text the
// same must not dirty the size.
TEST_F(SimpleFrames, FpsFrameRelaysOutOnlyWhenItsTextChanges) {
  FpsFrame fps(gGuiTextStyle);
  fps.Think(10);
  const TextFrame* text = static_cast<const TextFrame*>(fps.GetChild());
  EXPECT_EQ(text->GetText(), "0.00 fps");
  fps.UpdateSize(500, 500);
  fps.Think(10);
  EXPECT_FALSE(fps.IsSizeDirty());
  // Six system ticks 10 time units apart. The frame reports this as 100 frames per second (1000 /
  // 10).
  for (int i = 0; i < 6; i++) {
    FakeOs::state().time += 10;
    system()->Think();
  }
  fps.Think(10);
  EXPECT_EQ(text->GetText(), "100.00 fps");
  // Only the change of text makes the frame ask for a new layout.
  EXPECT_TRUE(fps.IsSizeDirty());
}

TEST_F(SimpleFrames, ArrowTakesTheSmallerSide) {
  ArrowFrame arrow(ArrowView::Right, gArrowView);
  // Offered 30x20, the arrow becomes a square on the smaller side: 20x20.
  arrow.UpdateSize(30, 20);
  EXPECT_EQ(arrow.GetWidth(), 20);
  EXPECT_EQ(arrow.GetHeight(), 20);
  EXPECT_EQ(arrow.GetDirection(), ArrowView::Right);
}

TEST_F(SimpleFrames, ViewsSetThePaddingAroundTheContent) {
  struct Case {
    const char* name;
    VundFrame* frame;
    int pad;  // the default view's padding on every side
  };
  // The contents stay in reach of the test after being wrapped; contents[i] goes with cases[i].
  LeafFrame* contents[2] = {new LeafFrame("input", 10, 10), new LeafFrame("window", 10, 10)};
  Case cases[] = {
      {"input box", new InputBoxFrame(contents[0], gInputBoxView), 1},
      {"window without a title", new WindowFrame(contents[1], gWindowView), 3},
  };
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(cases[i].name);
    VundFrame* frame = cases[i].frame;
    int pad = cases[i].pad;
    // Offered 100x80, the window pads by 3, so its content is offered 94x74 and the window
    // measures 10 + 6 = 16 on each side.
    frame->UpdateSize(100, 80);
    EXPECT_EQ(contents[i]->last_offer_w, 100 - 2 * pad);
    EXPECT_EQ(contents[i]->last_offer_h, 80 - 2 * pad);
    EXPECT_EQ(frame->GetWidth(), 10 + 2 * pad);
    EXPECT_EQ(frame->GetHeight(), 10 + 2 * pad);
    // Placed at (50, 60) inside a 1024x768 clip, the content sits inset by the padding on each
    // side.
    frame->SetPosition(50, 60, 0, 0, 1023, 767);
    EXPECT_EQ(contents[i]->GetX(), 50 + pad);
    EXPECT_EQ(contents[i]->GetY(), 60 + pad);
    delete frame;
  }
}

TEST_F(SimpleFrames, WindowTitleSitsAboveTheInner) {
  LeafFrame* content = new LeafFrame("content", 200, 100);
  // With a title, the window's child is a column (checked below) that holds the title's pad above
  // the inner pad.
  WindowFrame frame(content, "Title", gWindowView);
  ASSERT_NE(frame.GetTitle(), nullptr);
  EXPECT_EQ(frame.GetChild()->GetType(), "ColFrame");
  frame.UpdateSize(600, 400);
  frame.SetPosition(50, 60, 0, 0, 1023, 767);
  const PaddedFrame* title = frame.GetTitle();
  const PaddedFrame* inner = frame.GetInner();
  EXPECT_EQ(title->GetLeftPadding(), 2);
  EXPECT_EQ(title->GetTopPadding(), 2);
  EXPECT_EQ(title->GetRightPadding(), 0);
  EXPECT_EQ(inner->GetLeftPadding(), 3);
  EXPECT_EQ(title->GetX(), 50);
  EXPECT_EQ(title->GetY(), 60);
  // The title pad's top padding of 2 puts its text at 60 + 2 = 62.
  EXPECT_EQ(title->GetChild()->GetY(), 62);
  EXPECT_EQ(inner->GetY(), 60 + title->GetHeight());
  EXPECT_EQ(content->GetX(), 53);
  EXPECT_EQ(content->GetY(), inner->GetY() + 3);
  // Width 206 is the 200-wide content plus 3 on each side. Height is the title plus 100 + 2 * 3.
  EXPECT_EQ(frame.GetWidth(), 206);
  EXPECT_EQ(frame.GetHeight(), title->GetHeight() + 106);
}
