// Text drawn in a real context: placement, fog state, high bytes, a screenshot.
#include <memory>

#include "Vund/source/Font.h"
#include "freetype_metrics.h"
#include "gl_window.h"
#include "test_font.h"

namespace {


// Opens a GL window through GlWindowTest and loads the test font. Every renderer it hands out is
// recorded in held_, and TearDown releases them all before the font is destroyed.
class TextTest : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    font_.reset(Font::Load(InputStream(kFontFile)));
    ASSERT_TRUE(font_);
  }
  void TearDown() override {
    // Renderers are released before font_.reset, so none is still counted by the font when it
    // goes; tests that free held_ themselves clear it, so nothing is freed twice here.
    for (TextRenderer* r : held_) TextRenderer::FreeRef(r);
    font_.reset();
    GlWindowTest::TearDown();
  }
  TextRenderer* Renderer(int size, unsigned flags, const Font* font = nullptr) {
    // Each call takes a new reference, even for a size and flags already asked for, so held_ holds
    // exactly as many entries as there are references to release.
    held_.push_back((font ? font : font_.get())->AddRef(size, flags));
    return held_.back();
  }
  // The bounding box of every pixel with any red in it.
  static bool Bounds(const std::vector<unsigned char>& px, int* x1, int* y1, int* x2, int* y2) {
    *x1 = *y1 = 1 << 30;
    *x2 = *y2 = -1;
    // Scans every pixel and tests only the red channel, so white and red text both count, but the
    // cleared background must have no red.
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++)
        if (At(px, x, y)[0] > 0) {
          *x1 = std::min(*x1, x);
          *y1 = std::min(*y1, y);
          *x2 = std::max(*x2, x);
          *y2 = std::max(*y2, y);
        }
    // The box starts inverted (x1 and y1 at 2^30, x2 and y2 at -1), so the first lit pixel sets
    // all four; with no lit pixel x2 stays -1 and the result is false.
    return *x2 >= 0;
  }
  std::unique_ptr<Font> font_;
  std::vector<TextRenderer*> held_;
};

TEST_F(TextTest, TextStartsAtXAndSitsOnTheBaseline) {
  TextRenderer* r = Renderer(24, 0);
  const FontBitmap* b = r->GetBitmap();
  const LineMetrics line = FreeTypeLineMetrics(kFontFile, 24);
  const Metrics h = FreeTypeMetrics(kFontFile, 24, 'H'), i = FreeTypeMetrics(kFontFile, 24, 'I');
  // The second round runs after Close and Open, so the same positions must hold when the atlas and
  // the lists are built again.
  for (int round = 0; round < 2; round++) {
    Clear();
    r->Print(20, 30, "HI", Color::White);
    int x1, y1, x2, y2;
    ASSERT_TRUE(Bounds(Read(), &x1, &y1, &x2, &y2));
    EXPECT_EQ(x1, 20);
    EXPECT_EQ(y2, 30 + b->ascent_ - 1);  // 'H' and 'I' end on the baseline
    // y1_ counts upward from the baseline as negative: with an ascent of 22 and a y1_ of -17, the
    // top row is 30 + 5 = 35.
    EXPECT_EQ(y1, 30 + b->ascent_ + b->y1_['H']);
    // The pen moves by H's advance; I's right edge is its x2 from there.
    EXPECT_EQ(x2, 20 - b->x1_['H'] + b->dx_['H'] + b->x2_['I']);
    // The same places in FreeType's own numbers: the baseline at 30 + ascent.
    EXPECT_EQ(y2, 30 + line.ascent + h.y2);
    EXPECT_EQ(y1, 30 + line.ascent + h.y1);
    EXPECT_EQ(x2, 20 - h.x1 + h.dx + i.x2);
    // A new context: the atlas uploads again and the lists compile again.
    Close();
    Open();
  }
}

TEST_F(TextTest, FogStateIsRestored) {
  TextRenderer* r = Renderer(16, 0);
  glEnable(GL_FOG);
  const GLfloat colour[4] = {0.25f, 0.5f, 0.75f, 1};
  glFogfv(GL_FOG_COLOR, colour);
  glFogf(GL_FOG_START, 5);
  glFogf(GL_FOG_END, 7);
  glFogi(GL_FOG_MODE, GL_EXP);
  r->Print(5, 5, "fog", Color::White);
  EXPECT_FALSE(GlContextState::IsTextStateOn());  // another fog was on: nothing is left open
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  GLfloat c[4], start, end;
  GLint mode;
  glGetFloatv(GL_FOG_COLOR, c);
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_EQ(std::vector<float>(c, c + 4), std::vector<float>(colour, colour + 4));
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(mode, GL_EXP);
  glDisable(GL_FOG);
  // With fog now off, the print keeps its own texturing and fog on; the guard built with
  // kCloseText closes both, as the next engine draw would.
  r->Print(5, 5, "fog", Color::White);
  // As whatever draws next does.
  const GlContextState::EngineGl next(GlContextState::EngineGl::kCloseText);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // The fog of the print itself leaves z = 0 untouched: full colour.
  Clear();
  Renderer(40, 0)->Print(10, 10, "l", Color::White);
  int x1, y1, x2, y2;
  std::vector<unsigned char> px = Read();
  ASSERT_TRUE(Bounds(px, &x1, &y1, &x2, &y2));
  // The middle of the lit box falls inside the stem of a 40-pixel l, so any darkening by the
  // print's fog would drop the red below 255.
  EXPECT_EQ(At(px, (x1 + x2) / 2, (y1 + y2) / 2)[0], 255);
}

// A run of prints keeps texturing and fog on between its draws; what draws
// next closes that state first and draws as after a single print.
TEST_F(TextTest, WhatDrawsAfterARunOfPrintsDrawsWithoutTheirState) {
  TextRenderer* r = Renderer(16, 0);
  r->Print(5, 5, "ab", Color::White);
  // Closing right after a single print gives the reference picture of "ab" drawn alone.
  const GlContextState::EngineGl next(GlContextState::EngineGl::kCloseText);
  const std::vector<unsigned char> alone = Read();
  Clear();
  r->Print(5, 60, "zz", Color::White);
  r->Print(5, 5, "ab", Color::White);  // goes on from the print before
  EXPECT_TRUE(GlContextState::IsTextStateOn());
  glColor4f(1, 0, 0, 1);
  // An engine draw: it must close the prints' texturing and fog first, or the rectangle would not
  // come out pure red.
  GlUtils2d::FillRectangle(120, 10, 129, 19);
  EXPECT_FALSE(GlContextState::IsTextStateOn());
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  const std::vector<unsigned char> run = Read();
  EXPECT_EQ(std::vector<int>(At(run, 125, 15), At(run, 125, 15) + 3), std::vector<int>({255, 0, 0}));
  // Only x < 100 and y < 40 are compared, which covers "ab" at y = 5 but excludes "zz" at y = 60
  // and the rectangle at x = 120.
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 100; x++)
      ASSERT_EQ(At(run, x, y)[0], At(alone, x, y)[0]) << x << "," << y;
}

TEST_F(TextTest, HighBytesDrawNothingAndNeverReachOtherRenderersLists) {
  TextRenderer* small = Renderer(12, 0);
  TextRenderer* big = Renderer(40, 0);
  // Printing with big first leaves its lists compiled, so any high byte that reached them would
  // draw something.
  big->Print(0, 0, "ABCDEFGH", Color::White);  // compiles the big block's lists
  Clear();
  small->Print(10, 10, "\xc3\xa9\x80\xff\xe2\x82\xac", Color::White);
  EXPECT_TRUE(Lit(Read()).empty());
  Clear();
  small->Print(10, 10, "x\xc3\xa9y", Color::White);
  std::vector<unsigned char> mixed = Read();
  Clear();
  small->Print(10, 10, "xy", Color::White);
  // The high bytes between x and y take no room, so the result matches "xy" pixel for pixel.
  EXPECT_EQ(mixed, Read());
}

TEST_F(TextTest, UnderlineSpansTheText) {
  TextRenderer* r = Renderer(30, kFontUnderline);
  const FontBitmap* b = r->GetBitmap();
  r->Print(10, 10, " ", Color::White);  // a space: only the underline shows
  int x1, y1, x2, y2;
  ASSERT_TRUE(Bounds(Read(), &x1, &y1, &x2, &y2));
  // The pen starts left of x by the space's left bearing: with an x1_[' '] of 2, the pen and the
  // underline begin at 8.
  int pen_x = 10 - b->x1_[' '];
  EXPECT_EQ(x1, pen_x);
  // GetTextWidth with both ends included is the span in pixels, so the last underline pixel is one
  // short of it.
  EXPECT_EQ(x2, pen_x + r->GetTextWidth(" ", true, true) - 1);
  EXPECT_EQ(y1, 10 + b->ascent_ + b->underline_offset_);
  EXPECT_EQ(y2, y1 + b->underline_height_ - 1);
  const LineMetrics line = FreeTypeLineMetrics(kFontFile, 30);
  // With a descent of 9, the underline starts 9 / 3 = 3 rows below the baseline and is max(4 - 3,
  // 1) = 1 row high.
  EXPECT_EQ(y1, 10 + line.ascent + line.descent / 3);
  EXPECT_EQ(y2 - y1 + 1, std::max(line.descent / 2 - line.descent / 3, 1));
}

// A line's one list draws pixel for pixel what the per-character lists draw,
// for every font kind and style, blended, and at odd positions.
TEST_F(TextTest, ALineDrawsWhatTheCharacterListsDraw) {
  std::unique_ptr<ShadowFont> shadow(ShadowFont::Load(InputStream(kFontFile), 0.08f, 0.08f, 0.3f));
  std::unique_ptr<GradientFont> gradient(
      GradientFont::Load(InputStream(kFontFile), 1.0f, 0.2f, {0.0f}, {0.6f}));
  ASSERT_TRUE(shadow && gradient);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const std::string text = "Wavy jigs, {fox} & caf\xc3\xa9 %1!";
  // 3 fonts, 3 sizes, 3 flag sets and 2 positions make 54 comparisons; x = -17 starts left of the
  // window, so clipping at the edge is covered too.
  for (const Font* font : {(const Font*)font_.get(), (const Font*)shadow.get(),
                           (const Font*)gradient.get()})
    for (int size : {9, 16, 23})
      for (unsigned flags : {0u, unsigned(kFontBold | kFontItalic), unsigned(kFontUnderline)})
        for (int x : {3, -17}) {
          TextRenderer* r = Renderer(size, flags, font);
          Clear();
          r->Print(x, 40 - size, text, Color(1, 0.8f, 0.5f, 0.75f));
          std::vector<unsigned char> by_character = Read();
          TextLine line;
          Clear();
          // Passing a TextLine makes the whole text draw from one list instead of a list per
          // character.
          r->Print(x, 40 - size, text, Color(1, 0.8f, 0.5f, 0.75f), &line);
          EXPECT_EQ(Read(), by_character) << size << " " << flags << " " << x;
          // Without this check, two blank pictures would also compare equal.
          EXPECT_FALSE(Lit(by_character).empty());
        }
  glDisable(GL_BLEND);
  // Renderers of shadow and gradient must be released before those fonts are destroyed at the end
  // of this test, which comes before TearDown.
  for (TextRenderer* r : held_) TextRenderer::FreeRef(r);
  held_.clear();
}

// A line compiles once, draws again from its list, follows a new text or
// renderer, and compiles again in a new context.
TEST_F(TextTest, ALineCompilesOnlyWhenItMust) {
  TextRenderer* small = Renderer(12, 0);
  TextRenderer* big = Renderer(20, 0);
  auto print = [&](TextRenderer* r, const std::string& text, TextLine* line) {
    Clear();
    r->Print(5, 5, text, Color::White, line);
    return Read();
  };
  // Reference pictures drawn without a TextLine, one per text and renderer pair used below.
  const std::vector<unsigned char> abc = print(small, "abc", nullptr),
                                   abd = print(small, "abd", nullptr),
                                   big_abd = print(big, "abd", nullptr);
  TextLine line;
  EXPECT_EQ(print(small, "abc", &line), abc);
  // A nonzero name shows that the first print with the line compiled a list for it.
  const GLuint name = line.GetGlName();
  EXPECT_NE(name, 0u);
  EXPECT_EQ(print(small, "abc", &line), abc);
  // Same text and renderer: the print draws again from the same list.
  EXPECT_EQ(line.GetGlName(), name);
  // A new text, and then a new renderer, each change what the line draws.
  EXPECT_EQ(print(small, "abd", &line), abd);
  EXPECT_EQ(print(big, "abd", &line), big_abd);
  Close();
  // Closing the context leaves the line with no list.
  EXPECT_EQ(line.GetGlName(), 0u);
  Open();
  EXPECT_EQ(print(big, "abd", &line), big_abd);
  EXPECT_NE(line.GetGlName(), 0u);
  // Reset also drops the list; the next print compiles it again.
  line.Reset();
  EXPECT_EQ(line.GetGlName(), 0u);
  EXPECT_EQ(print(big, "abd", &line), big_abd);
}

TEST_F(TextTest, Screenshot) {
  std::unique_ptr<ShadowFont> shadow(ShadowFont::Load(InputStream(kFontFile), 0.08f, 0.08f, 0.3f));
  std::unique_ptr<GradientFont> gradient(
      GradientFont::Load(InputStream(kFontFile), 1.0f, 0.2f, {0.0f}, {0.6f}));
  ASSERT_TRUE(shadow && gradient);
  // A clear colour of 0.3, 0.3, 0.6 stores as about 77, 77, 153 in bytes, which the background
  // check below allows within 1.
  glClearColor(0.3f, 0.3f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Renderer(14, 0)->Print(4, 2, "Plain text, 14 px", Color::White);
  Renderer(14, kFontBold)->Print(4, 20, "Bold text", Color::Yellow);
  Renderer(14, kFontItalic)->Print(84, 20, "Italic", Color::Cyan);
  Renderer(14, kFontUnderline)->Print(4, 38, "Underlined", Color::White);
  Renderer(18, 0, shadow.get())->Print(4, 58, "Shadow", Color::Green);
  Renderer(18, 0, gradient.get())->Print(84, 58, "Gradient", Color::White);
  Renderer(10, 0)->Print(4, 84, "caf\xc3\xa9 0123456789 {}[]@#", Color::White);
  glColor3f(1, 0, 0);
  GlUtils2d::DrawRectangle(2, 100, 157, 117);
  Renderer(12, 0)->Print(6, 102, "Inside a box", Color::Red);
  glDisable(GL_BLEND);
  // The picture is checked after a round trip through PNG, so the saved file holds what was drawn.
  Shot shot = ThroughPng(Read());
  ASSERT_EQ(shot.width, int(kWidth));
  auto background = [](const unsigned char* p) {
    return std::abs(p[0] - 77) <= 1 && std::abs(p[1] - 77) <= 1 && std::abs(p[2] - 153) <= 1;
  };
  EXPECT_TRUE(background(shot.At(0, 0)) && background(shot.At(159, 119)));
  auto red = [](const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  // Two opposite corners of the rectangle and a point on its top edge must be red.
  EXPECT_TRUE(red(shot.At(2, 100)) && red(shot.At(157, 117)) && red(shot.At(80, 100)));
  // Each line shows in its colour where it was printed.
  EXPECT_GT(Count(shot, 0, 2, 159, 19,
                  [](const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }),
            40);
  EXPECT_GT(Count(shot, 0, 20, 83, 37,
                  [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 100; }),
            30);
  EXPECT_GT(Count(shot, 84, 20, 159, 37,
                  [](const unsigned char* p) { return p[0] < 100 && p[1] > 200 && p[2] > 200; }),
            20);
  EXPECT_GT(Count(shot, 0, 56, 83, 80,
                  [](const unsigned char* p) { return p[0] < 100 && p[1] > 200 && p[2] < 100; }),
            30);
  // The region lies strictly inside the rectangle's outline, so only the red text printed within
  // it counts.
  EXPECT_GT(Count(shot, 3, 101, 156, 116, red), 20);
  // Released here, before the local shadow and gradient fonts go out of scope.
  for (TextRenderer* r : held_) TextRenderer::FreeRef(r);
  held_.clear();
}

}  // namespace
