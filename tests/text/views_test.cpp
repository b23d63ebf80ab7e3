// The default views' sizes at a known window, and installing the style.
#include <gtest/gtest.h>

#include "freetype_metrics.h"
#include "system_fixture.h"
#include "Vund/source/VundFrameText.h"

using ViewsTest = StyledTest;

// The caller's arrow view made before the install does not survive it: afterwards one arrow view
// is registered and it is gArrowView, so installing replaces earlier views of each kind instead of
// adding to them.
TEST_F(ViewsTest, InstallingTwiceKeepsOneOfEach) {
  new DefaultArrowView(Color(1, 0, 0, 1));  // a caller's own view goes too
  InitDefaultFrameStyle(font_);
  EXPECT_EQ(InputBoxView::GetInstances().size(), 1u);
  EXPECT_EQ(TextPromptView::GetInstances().size(), 2u);  // the menu has its own
  EXPECT_EQ(ArrowView::GetInstances().size(), 1u);
  EXPECT_EQ(ButtonView::GetInstances().size(), 1u);
  EXPECT_EQ(SliderView::GetInstances().size(), 1u);
  EXPECT_EQ(WindowView::GetInstances().size(), 1u);
  EXPECT_EQ(MenuView::GetInstances().size(), 1u);
  EXPECT_EQ(DialogView::GetInstances().size(), 1u);
  // The cast is needed because the registry holds ViewInstances base pointers, not ArrowView
  // pointers.
  EXPECT_EQ(ArrowView::GetInstances()[0], static_cast<const ViewInstances<ArrowView>*>(gArrowView));
  EXPECT_EQ(gSliderView->GetArrowView(), gArrowView);
  EXPECT_EQ(gDialogView->GetWindowView(), gWindowView);
  EXPECT_NE(gMenuView->GetTextPromptView(), gTextPromptView);
  EXPECT_EQ(gGuiTextStyle.font, font_);
  EXPECT_EQ(gDialogView->GetButtonTextStyle().color, Color(0, 0, 0.25f, 1));
  // Padding comes back as fractions, not pixels; the dialog's is 0.02 on all four sides.
  float l, t, r, b;
  gDialogView->GetPadding(&l, &t, &r, &b);
  EXPECT_EQ(std::vector<float>({l, t, r, b}), std::vector<float>(4, 0.02f));
}

// A style given only a color takes the installed font and the default size 0.025; passing a size
// overrides only the size, and the flags start at zero.
TEST_F(ViewsTest, StyleConstructorsFillFromTheDefault) {
  GuiTextStyle s(Color(1, 0, 0, 1));
  EXPECT_EQ(s.font, font_);
  EXPECT_FLOAT_EQ(s.size, 0.025f);
  GuiTextStyle t(Color(1, 0, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(t.size, 0.5f);
  EXPECT_EQ(t.flags, 0u);
}

// At a 100 by 100 window the button's padding swaps when it goes down: up gives 3, 3, 4, 4 and
// down gives 4, 4, 3, 3, so the content moves one pixel right and down.
TEST_F(ViewsTest, SizesAtTheWindowHeight) {
  int l, t, r, b;
  gButtonView->OnResize(100, 100, false, &l, &t, &r, &b);
  EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({3, 3, 4, 4}));
  gButtonView->OnResize(100, 100, true, &l, &t, &r, &b);
  EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({4, 4, 3, 3}));
  EXPECT_EQ(gSliderView->GetWidthOnResize(100, 100, true), 23);
  // The same slider inputs give a minimum tab length of 4 with the flag true and 6 with it false.
  EXPECT_EQ(gSliderView->GetMinTabLengthOnResize(4, 50, true), 4);
  EXPECT_EQ(gSliderView->GetMinTabLengthOnResize(4, 50, false), 6);
  int w, h;
  gArrowView->OnResize(30, 12, ArrowView::Up, &w, &h);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 12);
  int in[4];
  // The window view reports its outer padding through l, t, r, b (2, 2, 0, 0) and its inner
  // padding through the last four pointers (3 on every side).
  gWindowView->OnResize(100, 100, true, &l, &t, &r, &b, &in[0], &in[1], &in[2], &in[3]);
  EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({2, 2, 0, 0}));
  EXPECT_EQ(std::vector<int>(in, in + 4), std::vector<int>(4, 3));
}

// The prompt pads 1 pixel on the left and, on the right, the width of a bar cursor less one, so
// the cursor fits after the last character.
TEST_F(ViewsTest, TextPromptLeavesRoomForTheCursor) {
  TextFrame text("abc", gTextPromptView->GetTextStyle());
  text.UpdateSize(100, 100);
  int l, t, r, b;
  gTextPromptView->OnResize(100, 100, &text, &l, &t, &r, &b);
  EXPECT_EQ(std::vector<int>({l, t, r, b}),
            std::vector<int>({1, 0, text.GetRenderer()->GetCharWidth('|', true, true) - 1, 0}));
  // From FreeType's own bar at the prompt's pixel height: it fits after the
  // last character from its left edge to its advance or right edge.
  const int pixels = int(gTextPromptView->GetTextStyle().size * 768);
  Metrics bar = FreeTypeMetrics(kFontFile, pixels, '|');
  ASSERT_TRUE(bar.rendered);
  // The bar reaches past its left edge to the larger of its advance and one past its right edge;
  // that reach less one is the right padding.
  EXPECT_EQ(r, std::max(bar.dx, bar.x2 + 1) - bar.x1 - 1);
  EXPECT_GT(r, 0);
}

// Alpha stays 1 up to 400 ms, falls to 0.5 at 450 and to 0 by 500, stays 0 through 900, and climbs
// back through 0.5 at 950 to 0.99 at 999. Since 1450 matches 450, the cycle is 1000 ms long, and a
// negative timer gives full alpha.
TEST(DefaultViews, CursorBlink) {
  struct {
    int timer;
    float alpha;
  } cases[] = {{0, 1}, {400, 1}, {450, 0.5f}, {1450, 0.5f}, {500, 0}, {900, 0}, {950, 0.5f},
               {999, 0.99f}, {-200, 1}};
  for (const auto& c : cases)
    EXPECT_NEAR(DefaultTextPromptView::GetCursorAlpha(c.timer), c.alpha, 1e-5) << c.timer;
}

// Vertices come as three x, y pairs. In the 8 by 8 box, Up has its base at y 8 from x 9 to x 1 and
// its apex at (5, 0); Left is the same triangle with x and y swapped. Direction 4 is not a known
// direction, so the call returns false.
TEST(DefaultViews, ArrowTriangles) {
  int v[6];
  ASSERT_TRUE(DefaultArrowView::GetTriangle(0, 0, 8, 8, ArrowView::Up, v));
  EXPECT_EQ(std::vector<int>(v, v + 6), std::vector<int>({9, 8, 1, 8, 5, 0}));  // cx 5, s 3
  ASSERT_TRUE(DefaultArrowView::GetTriangle(0, 0, 8, 8, ArrowView::Left, v));
  EXPECT_EQ(std::vector<int>(v, v + 6), std::vector<int>({8, 1, 8, 9, 0, 5}));
  EXPECT_FALSE(DefaultArrowView::GetTriangle(0, 0, 8, 8, 4, v));
}
