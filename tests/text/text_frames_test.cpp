// Text frames with DejaVu Sans: sizes follow the font's own metrics.
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

#include "freetype_metrics.h"
#include "system_fixture.h"
#include "Vund/source/VundFrameText.h"

namespace {

const std::string T(1, '\1');

class TextFrameTest : public StyledTest {
 protected:
  // The renderer the frames use at the default size.
  TextRenderer* Renderer() {
    TextRenderer* r = font_->AddRef(TextFrame::GetFontPixelHeight(0.025f), 0);
    renderers_.push_back(r);
    return r;
  }
  int LineHeight(const TextRenderer* r) {
    return font_->GetAscent(r->GetBitmap()) + font_->GetDescent(r->GetBitmap()) + 1;
  }
  void TearDown() override {
    for (TextRenderer* r : renderers_) TextRenderer::FreeRef(r);
    StyledTest::TearDown();
  }
  std::vector<TextRenderer*> renderers_;
};

int NumChildren(const FancyTextFrame& f) { return f.GetNumChildren(); }

}  // namespace

TEST_F(TextFrameTest, PixelHeightFollowsTheWindow) {
  EXPECT_EQ(TextFrame::GetFontPixelHeight(0.025f), 19);  // 19.2 truncated
  EXPECT_EQ(TextFrame::GetFontPixelHeight(0.5f), 384);
}

// Sizes no atlas could be built for draw at the fonts' bound; sizes whose
// pixels lie outside int's range convert without overflowing.
TEST_F(TextFrameTest, PixelHeightIsBounded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float size;
    int pixels;
  } cases[] = {{0.45f, 345},  // 345.6 truncated
               {0.6f, kMaxFontPixelHeight}, {50, kMaxFontPixelHeight},
               {1e30f, kMaxFontPixelHeight}, {inf, kMaxFontPixelHeight},
               {-0.01f, 0}, {-1e30f, 0}, {-inf, 0}, {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(TextFrame::GetFontPixelHeight(c.size), c.pixels) << c.size;
}

// The script's SetTextSize(50) and the markup size command at 400 times the
// base size: both lay out at the bound, with the bound's atlas.
TEST_F(TextFrameTest, AbsurdSizesLayOutAtTheBound) {
  TextRenderer* bound = font_->AddRef(kMaxFontPixelHeight, 0);
  renderers_.push_back(bound);
  TextFrame frame("Big", gGuiTextStyle);
  frame.SetTextSize(50);
  frame.UpdateSize(1000, 1000);
  EXPECT_EQ(frame.GetRenderer(), bound);
  EXPECT_EQ(frame.GetHeight(), LineHeight(bound));

  FancyTextFrame fancy(T + "S400" + T + "Big", false, 0, gGuiTextStyle);
  fancy.UpdateSize(1000, 1000);
  const auto& blocks = fancy.GetTextBlocks();
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].size(), 1u);
  EXPECT_EQ(static_cast<const TextFrame*>(fancy.GetChild(blocks[0][0].id))->GetRenderer(), bound);
  EXPECT_EQ(fancy.GetHeight(), LineHeight(bound));
}

TEST_F(TextFrameTest, SizedToItsText) {
  TextRenderer* r = Renderer();
  TextFrame frame("Hello", gGuiTextStyle);
  frame.UpdateSize(1000, 1000);
  EXPECT_EQ(frame.GetWidth(), r->GetTextWidth("Hello", true, true));
  EXPECT_EQ(frame.GetHeight(), LineHeight(r));

  TextFrame empty("", gGuiTextStyle);
  empty.UpdateSize(1000, 1000);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), LineHeight(r));

  // The same sizes from FreeType's own numbers at 0.025 of the 768-pixel
  // height: the text from its first glyph's left edge to the last one's
  // advance or right edge, whichever is further; the line from the highest
  // glyph top to the lowest glyph bottom of the 128 codes.
  const int pixels = int(0.025f * 768);
  LineMetrics line = FreeTypeLineMetrics(kFontFile, pixels);
  for (const std::string text : {"Hello", "jump", "W", "i", "y."}) {
    int width = 0;
    for (size_t i = 0; i < text.size(); i++) {
      Metrics m = FreeTypeMetrics(kFontFile, pixels, text[i]);
      int w = i + 1 == text.size() ? std::max(m.dx, m.x2 + 1) : m.dx;
      width += i == 0 ? w - m.x1 : w;
    }
    TextFrame sized(text, gGuiTextStyle);
    sized.UpdateSize(1000, 1000);
    EXPECT_EQ(sized.GetWidth(), width) << text;
    EXPECT_EQ(sized.GetHeight(), line.ascent + line.descent + 1) << text;
  }
}

TEST_F(TextFrameTest, WhatDirtiesTheSize) {
  TextFrame frame("same", gGuiTextStyle);
  frame.UpdateSize(100, 100);
  frame.SetText("same");
  EXPECT_FALSE(frame.IsSizeDirty());
  frame.SetColor(Color(1, 0, 0, 1));
  EXPECT_FALSE(frame.IsSizeDirty());
  frame.SetTextSize(0.025f);
  EXPECT_TRUE(frame.IsSizeDirty());
  frame.UpdateSize(100, 100);
  frame.SetText("other");
  EXPECT_TRUE(frame.IsSizeDirty());
}

TEST_F(TextFrameTest, FramesShareOneRenderer) {
  TextFrame* a = new TextFrame("a", gGuiTextStyle);
  TextFrame b("b", gGuiTextStyle);
  a->UpdateSize(100, 100);
  b.UpdateSize(100, 100);
  ASSERT_EQ(a->GetRenderer(), b.GetRenderer());
  EXPECT_EQ(b.GetRenderer()->GetRefCount(), 2);
  // A new layout at the same height keeps the renderer alive throughout.
  const TextRenderer* before = b.GetRenderer();
  b.SetTextSize(0.025f);
  b.UpdateSize(100, 100);
  EXPECT_EQ(b.GetRenderer(), before);
  delete a;
  EXPECT_EQ(b.GetRenderer()->GetRefCount(), 1);
}

TEST(TextFrameDeath, StyleWithoutFont) {
  GuiTextStyle no_font(Color(0, 0, 0, 1), 0.025f, nullptr, 0);
  // The framework's own fatal handler prints on standard output.
  EXPECT_DEATH(
      {
        dup2(2, 1);
        TextFrame("x", no_font);
      },
      "style.font != 0");
  EXPECT_DEATH(
      {
        dup2(2, 1);
        FancyTextFrame("x", no_font);
      },
      "style.font != 0");
}

TEST_F(TextFrameTest, FancyLinesAndBaselines) {
  TextRenderer* r = Renderer();
  FancyTextFrame frame("ab\n" + T + "J1" + T + "abcd\ncd", false, 0, gGuiTextStyle);
  frame.UpdateSize(1000, 1000);
  const auto& blocks = frame.GetTextBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  int h = LineHeight(r);
  EXPECT_EQ(frame.GetWidth(), r->GetTextWidth("abcd", true, true));
  EXPECT_EQ(frame.GetHeight(), 3 * h);
  EXPECT_EQ(blocks[1][0].y, h);
  EXPECT_EQ(blocks[2][0].y, 2 * h);
  EXPECT_EQ(blocks[0][0].x, 0);
  // Justified right from the line after the J tag.
  EXPECT_EQ(blocks[2][0].x, frame.GetWidth() - r->GetTextWidth("cd", true, true));

  frame.SetPosition(10, 20, 0, 0, 999, 999);
  EXPECT_EQ(frame.GetChild(blocks[2][0].id)->GetY(), 20 + 2 * h);
}

// The markup takes any number for J: a line placed past the pixel limit is
// held at it, and numbers in range keep the truncated product.
TEST_F(TextFrameTest, JustificationsPastIntsRangeHoldAtThePixelLimit) {
  TextRenderer* r = Renderer();
  int room = r->GetTextWidth("abcd", true, true) - r->GetTextWidth("cd", true, true);
  const struct {
    const char* justify;
    int x;  // of the short line
  } cases[] = {{"99999999999", 1000000000}, {"2147483648", 1000000000}, {"0.5", int(0.5f * float(room))},
               {"3", 3 * room}};
  for (const auto& c : cases) {
    FancyTextFrame frame("abcd\n" + T + "J" + c.justify + T + "cd\nabcd", false, 0, gGuiTextStyle);
    frame.UpdateSize(1000, 1000);
    const auto& blocks = frame.GetTextBlocks();
    ASSERT_EQ(blocks.size(), 3u) << c.justify;
    EXPECT_EQ(frame.GetWidth(), r->GetTextWidth("abcd", true, true)) << c.justify;
    EXPECT_EQ(blocks[1][0].x, c.x) << c.justify;
    // The widest line has no room to move, however large the number.
    EXPECT_EQ(blocks[2][0].x, 0) << c.justify;
    frame.SetPosition(10, 20, 0, 0, 999, 999);
    EXPECT_EQ(frame.GetChild(blocks[1][0].id)->GetX(), 10 + c.x) << c.justify;
  }
}

TEST_F(TextFrameTest, RunsOfALineShareABaseline) {
  FancyTextFrame frame("a" + T + "S2" + T + "b", false, 0, gGuiTextStyle);
  frame.UpdateSize(1000, 1000);
  const auto& line = frame.GetTextBlocks().at(0);
  ASSERT_EQ(line.size(), 2u);
  const TextFrame* small = static_cast<const TextFrame*>(frame.GetChild(line[0].id));
  const TextFrame* big = static_cast<const TextFrame*>(frame.GetChild(line[1].id));
  int small_ascent = font_->GetAscent(small->GetRenderer()->GetBitmap());
  int big_ascent = font_->GetAscent(big->GetRenderer()->GetBitmap());
  EXPECT_GT(big_ascent, small_ascent);
  EXPECT_EQ(line[1].y, 0);
  EXPECT_EQ(line[0].y, big_ascent - small_ascent);
  EXPECT_EQ(frame.GetHeight(), big->GetHeight());
}

TEST_F(TextFrameTest, WrappedLinesKeepWithinTheWidth) {
  TextRenderer* r = Renderer();
  const std::string text = T + "Cffffffff" + T + "Pellucid quixotic zephyrs jumble vowels";
  int narrowest = r->GetCharWidth('W', true, true) + r->GetCharWidth('-', false, true);
  for (int width = narrowest; width < 500; width += 7) {
    FancyTextFrame frame(text, gGuiTextStyle);
    frame.UpdateSize(width, 1000);
    EXPECT_GT(NumChildren(frame), 0) << width;
    EXPECT_LE(frame.GetWidth(), width);
  }
}

TEST_F(TextFrameTest, NarrowWidthStillShowsTheText) {
  // Every engine text begins with a colour group; nothing fits in 1 pixel.
  FancyTextFrame frame(T + "Cffffffff" + T + "hi", gGuiTextStyle);
  frame.UpdateSize(1, 1000);
  const auto& blocks = frame.GetTextBlocks();
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(static_cast<const TextFrame*>(frame.GetChild(blocks[0][0].id))->GetText(), "h");
  EXPECT_EQ(static_cast<const TextFrame*>(frame.GetChild(blocks[1][0].id))->GetText(), "i");
  EXPECT_GT(frame.GetHeight(), 0);
}

TEST_F(TextFrameTest, MalformedMarkupLeavesTheFrameEmpty) {
  FancyTextFrame frame("fine", gGuiTextStyle);
  for (const std::string& bad :
       {T + "B", T + "Cfff" + T + "x", T + "CFF0000" + T + "x", T + "S" + T + "x", T + "x" + T}) {
    frame.SetText("fine");
    frame.UpdateSize(500, 500);
    ASSERT_GT(frame.GetWidth(), 0);
    frame.SetText(bad);
    frame.UpdateSize(500, 500);
    EXPECT_EQ(frame.GetWidth(), 0);
    EXPECT_EQ(frame.GetHeight(), 0);
    EXPECT_EQ(NumChildren(frame), 0);
    EXPECT_TRUE(frame.GetTextBlocks().empty());
  }
}

TEST_F(TextFrameTest, SameTextDoesNotRelayout) {
  FancyTextFrame frame("x y", gGuiTextStyle);
  frame.UpdateSize(500, 500);
  frame.SetText("x y");
  EXPECT_FALSE(frame.IsSizeDirty());
  frame.SetText("x z");
  EXPECT_TRUE(frame.IsSizeDirty());
}
