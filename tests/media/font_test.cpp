// Fonts without drawing: sharing, measuring and the atlas.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "Vund/source/Font.h"
#include "fatal_trap.h"
#include "freetype_metrics.h"
#include "image_fixtures.h"
#include "tiny_font.h"
#include "test_font.h"

namespace {


Metrics FreeTypeMetrics(int size, char c) { return ::FreeTypeMetrics(kFontFile, size, c); }

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_.reset(Font::Load(InputStream(kFontFile)));
    ASSERT_TRUE(font_);
  }
  std::unique_ptr<Font> font_;
};

TEST(FontLoad, MissingAndUnreadableFilesGiveNull) {
  EXPECT_FALSE(Font::Load(InputStream("/nonexistent/Miramo.ttf")));
  EXPECT_FALSE(Font::Load(MemoryStream("definitely not a font")));
  EXPECT_FALSE(Font::Load(MemoryStream("")));
}

TEST_F(FontTest, RenderersAndAtlasesAreSharedByCount) {
  TextRenderer* underlined = font_->AddRef(20, kFontUnderline);
  TextRenderer* plain = font_->AddRef(20, 0);
  EXPECT_NE(underlined, plain);
  EXPECT_EQ(underlined->GetBitmap(), plain->GetBitmap());
  EXPECT_EQ(plain->GetBitmap()->ref_count_, 2);
  EXPECT_EQ(font_->AddRef(20, 0), plain);
  EXPECT_EQ(plain->GetRefCount(), 2);
  TextRenderer* bold = font_->AddRef(20, kFontBold);
  EXPECT_NE(bold->GetBitmap(), plain->GetBitmap());
  EXPECT_NE(font_->AddRef(21, 0)->GetBitmap(), plain->GetBitmap());
  EXPECT_NE(FatalTextOf([&] { font_->FreeRef(99, 0); }).find("rend_map->count(key) > 0"),
            std::string::npos);
  TextRenderer::FreeRef(plain);
  TextRenderer::FreeRef(plain);
  EXPECT_EQ(underlined->GetBitmap()->ref_count_, 1);
  TextRenderer::FreeRef(underlined);
  TextRenderer::FreeRef(bold);
  font_->FreeRef(21, 0);
  // Everything released: the font can go.
}

TEST(FontDeathTest, DeletingAFontInUseIsAnAssertion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Font* font = Font::Load(InputStream(kFontFile));
        font->AddRef(10, 0);
        delete font;
      },
      ::testing::ExitedWithCode(255), "");
}

TEST_F(FontTest, WidthsFollowTheFontsOwnMetrics) {
  TextRenderer* r = font_->AddRef(20, 0);
  for (char c : {'A', 'j', 'W', 'f', '.'}) {
    Metrics m = FreeTypeMetrics(20, c);
    EXPECT_EQ(r->GetCharWidth(c, false, false), m.dx) << c;
    EXPECT_EQ(r->GetCharWidth(c, true, true), std::max(m.dx, m.x2 + 1) - m.x1) << c;
    EXPECT_EQ(r->GetCharWidth(c, true, false), m.dx - m.x1) << c;
  }
  Metrics a = FreeTypeMetrics(20, 'A'), j = FreeTypeMetrics(20, 'j'), w = FreeTypeMetrics(20, 'W');
  EXPECT_EQ(r->GetTextWidth("AjW", true, true), a.dx - a.x1 + j.dx + std::max(w.dx, w.x2 + 1));
  EXPECT_EQ(r->GetTextWidth("AjW", false, false), a.dx + j.dx + w.dx);
  EXPECT_EQ(r->GetTextWidth("", true, true), 0);
  // Bytes of 128 and up (UTF-8 from a script) take no room and index nothing.
  EXPECT_EQ(r->GetTextWidth("\xc3\xa9\xff\x80", true, true), 0);
  EXPECT_EQ(r->GetTextWidth("A\xc3\xa9W", false, false), a.dx + w.dx);
  const FontBitmap* b = r->GetBitmap();
  EXPECT_GE(b->ascent_, -FreeTypeMetrics(20, '|').y1);
  EXPECT_GE(b->descent_, FreeTypeMetrics(20, 'j').y2);
  EXPECT_EQ(b->underline_offset_, b->descent_ / 3);
  // Exactly FreeType's numbers for the font, glyph by glyph and for the line.
  LineMetrics line = FreeTypeLineMetrics(kFontFile, 20);
  EXPECT_EQ(b->ascent_, line.ascent);
  EXPECT_EQ(b->descent_, line.descent);
  EXPECT_EQ(b->underline_offset_, line.underline_offset);
  EXPECT_EQ(b->underline_height_, line.underline_height);
  for (char c : {'A', 'j', 'W', 'f', '.', '|', '_'}) {
    Metrics m = FreeTypeMetrics(20, c);
    EXPECT_EQ(b->x1_[int(c)], m.x1) << c;
    EXPECT_EQ(b->x2_[int(c)], m.x2) << c;
    EXPECT_EQ(b->y1_[int(c)], m.y1) << c;
    EXPECT_EQ(b->y2_[int(c)], m.y2) << c;
    EXPECT_EQ(b->dx_[int(c)], m.dx) << c;
  }
  float left, top, right, bottom;
  b->GetTexCoords('\xe9', &left, &top, &right, &bottom);
  EXPECT_EQ(right, 0);
  TextRenderer::FreeRef(r);
}

// Glyph rectangles lie inside the atlas and never overlap; the height is as
// small as the packing allows.
void ExpectTightPacking(const FontBitmap* b) {
  EXPECT_EQ(b->width_ & (b->width_ - 1), 0);
  EXPECT_EQ(b->height_ & (b->height_ - 1), 0);
  int used = 0;
  struct Placed {
    int c, x, y, w, h;
  };
  std::vector<Placed> placed;
  for (int c = 0; c < 128; c++) {
    if (b->x_[c] < 0) continue;
    int w = b->x2_[c] - b->x1_[c] + 1, h = b->y2_[c] - b->y1_[c] + 1;
    ASSERT_LE(b->x_[c] + w, b->width_) << c;
    ASSERT_LE(b->y_[c] + h, b->height_) << c;
    used = std::max(used, b->y_[c] + h);
    if (w <= 0 || h <= 0) continue;  // covers no pixel
    for (const Placed& p : placed)
      ASSERT_FALSE(b->x_[c] < p.x + p.w && p.x < b->x_[c] + w && b->y_[c] < p.y + p.h &&
                   p.y < b->y_[c] + h)
          << c << " overlaps " << p.c;
    placed.push_back({c, b->x_[c], b->y_[c], w, h});
  }
  EXPECT_TRUE(b->height_ == 4 || b->height_ / 2 < used) << b->height_ << " " << used;
  EXPECT_EQ(b->image_->GetInternalWidth(), b->width_);
  EXPECT_EQ(b->image_->GetInternalHeight(), b->height_);
}

TEST_F(FontTest, AtlasesPackTightlyAndGrowWhenNeeded) {
  for (int size : {3, 8, 14, 30, 60}) {
    TextRenderer* r = font_->AddRef(size, 0);
    ExpectTightPacking(r->GetBitmap());
    if (size == 3) {
      EXPECT_EQ(r->GetBitmap()->width_, 64);
    }
    if (size == 60) {
      EXPECT_GE(r->GetBitmap()->width_, 256);
    }
    TextRenderer::FreeRef(r);
  }
}

// Pixel heights past the bound share the bound's renderer and atlas, which
// stays within the image limits; they are released under either height.
TEST_F(FontTest, PixelHeightsPastTheBoundShareTheBoundsAtlas) {
  TextRenderer* bound = font_->AddRef(kMaxFontPixelHeight, kFontBold | kFontItalic);
  for (int size : {kMaxFontPixelHeight + 1, 38400, std::numeric_limits<int>::max()}) {
    TextRenderer* r = font_->AddRef(size, kFontBold | kFontItalic);
    EXPECT_EQ(r, bound) << size;
    EXPECT_EQ(r->GetSize(), kMaxFontPixelHeight);
    font_->FreeRef(size, kFontBold | kFontItalic);
  }
  EXPECT_EQ(bound->GetRefCount(), 1);
  const FontBitmap* b = bound->GetBitmap();
  EXPECT_LE(b->width_, 8192);
  EXPECT_LE(b->height_, 4096);
  EXPECT_LE(b->ascent_ + b->descent_, 2 * kMaxFontPixelHeight);
  ExpectTightPacking(b);
  TextRenderer::FreeRef(bound);
}

// A glyph whose bitmap has rows but no columns (an outline of vertical lines)
// keeps FreeType's metrics and takes no room in the atlas.
TEST(FontOutlines, AGlyphWithRowsButNoColumnsHasItsBoxAndNoPixels) {
  std::string bytes = TinyTrueType(1000, {{'|', 600, {{{0, 0}, {0, 700}, {0, 0}}}},
                                          {'o', 600, {{{0, 0}, {500, 0}, {500, 500}, {0, 500}}}}});
  std::unique_ptr<Font> font(Font::Load(MemoryStream(bytes)));
  ASSERT_TRUE(font);
  for (unsigned flags : {0u, unsigned(kFontBold)}) {
    TextRenderer* r = font->AddRef(54, flags);
    const FontBitmap* b = r->GetBitmap();
    // 700 units of a 67.5-pixel em: 48 rows from the baseline up, no column
    // (bold widens it by 47 / 30 + 1).
    EXPECT_EQ(b->x2_['|'] - b->x1_['|'] + 1, flags ? 2 : 0) << flags;
    EXPECT_EQ(b->y1_['|'], -48) << flags;
    EXPECT_EQ(b->y2_['|'], -1) << flags;
    EXPECT_GT(b->x2_['o'], b->x1_['o']);
    ExpectTightPacking(b);
    TextRenderer::FreeRef(r);
  }
}

// Outlines far outside the em (what a damaged or hostile font holds) cost an
// atlas no larger than an ordinary font's at the same size; each such glyph
// keeps what lies within kGlyphReach sizes of the pen.
TEST(FontOutlines, GlyphsFarPastTheEmCostWhatAnOrdinaryFontCosts) {
  const int size = 54, reach = kGlyphReach * size;
  struct Case {
    const char* what;
    int units_per_em;
    std::vector<std::pair<int, int>> outline;  // of 'X'
    int x1, y1, x2, y2;                         // its box as cut, relative to the pen
  };
  const Case cases[] = {
      // 16 units per em at 54 pixels: 4.22 pixels a unit, so 3000 units make
      // 12,656 pixels (FreeType itself renders no coordinate past 32,767).
      {"tall", 16, {{0, -3000}, {8, -3000}, {8, 3000}, {0, 3000}}, 0, -reach, 33, reach - 1},
      {"deep", 16, {{0, -6000}, {8, -6000}, {8, 0}, {0, 0}}, 0, 0, 33, reach - 1},
      {"wide", 16, {{0, 0}, {6000, 0}, {6000, 8}, {0, 8}}, 0, -34, reach - 1, -1},
      {"huge", 16, {{-1500, -1500}, {1500, -1500}, {1500, 1500}, {-1500, 1500}},
       -reach, -reach, reach - 1, reach - 1},
      // Nothing within reach: an empty glyph, as a blank's.
      {"far", 16, {{5000, 5000}, {5008, 5000}, {5008, 5008}, {5000, 5008}}, 0, 0, -1, -1},
  };
  std::unique_ptr<Font> ordinary(Font::Load(InputStream(kFontFile)));
  ASSERT_TRUE(ordinary);
  for (const Case& c : cases) {
    int em = c.units_per_em;
    std::string bytes = TinyTrueType(em, {{'X', em, {c.outline}},
                                          {'a', em, {{{0, 0}, {em / 2, 0}, {em / 2, em / 2}, {0, em / 2}}}}});
    std::unique_ptr<Font> font(Font::Load(MemoryStream(bytes)));
    ASSERT_TRUE(font) << c.what;
    for (unsigned flags : {0u, unsigned(kFontBold | kFontItalic)}) {
      TextRenderer* r = nullptr;
      ASSERT_EQ(FatalTextOf([&] { r = font->AddRef(size, flags); }), "") << c.what << " " << flags;
      TextRenderer* o = ordinary->AddRef(size, flags);
      const FontBitmap *b = r->GetBitmap(), *ob = o->GetBitmap();
      EXPECT_LE(int64_t(b->width_) * b->height_, int64_t(ob->width_) * ob->height_)
          << c.what << " " << flags << ": " << b->width_ << " x " << b->height_;
      for (int k = 0; k < 128; k++) {
        EXPECT_GE(b->x1_[k], -reach) << c.what << " " << k;
        EXPECT_GE(b->y1_[k], -reach) << c.what << " " << k;
        EXPECT_LE(b->x2_[k], reach + 2 * reach / 30 + 1) << c.what << " " << k;  // bold widens
        EXPECT_LE(b->y2_[k], reach) << c.what << " " << k;
      }
      if (flags == 0) {
        EXPECT_EQ(b->x1_['X'], c.x1) << c.what;
        EXPECT_EQ(b->y1_['X'], c.y1) << c.what;
        EXPECT_EQ(b->x2_['X'], c.x2) << c.what;
        EXPECT_EQ(b->y2_['X'], c.y2) << c.what;
        // What is kept is drawn: its middle pixel is inked.
        if (c.x2 >= c.x1) {
          int mx = b->x_['X'] + (c.x2 - c.x1) / 2, my = b->y_['X'] + (c.y2 - c.y1) / 2;
          EXPECT_EQ(*b->image_->GetPixel(mx, my), 255) << c.what;
        }
        // The ordinary glyph beside it keeps FreeType's own box.
        EXPECT_EQ(b->y1_['a'], -34) << c.what;
        EXPECT_EQ(b->x2_['a'], 33) << c.what;
      }
      ExpectTightPacking(b);
      TextRenderer::FreeRef(o);
      TextRenderer::FreeRef(r);
    }
  }
}

// A font whose glyphs each sit at full reach, or pack badly side by side at
// the largest size: its atlas stays within the picture limit. Glyphs past
// the area budget or the limit keep their advance and draw as nothing.
TEST(FontOutlines, HostileFontsStayWithinTheAreaBudgetAndThePictureLimit) {
  const int em = 16;
  struct Case {
    const char* what;
    int size;
    std::vector<std::pair<int, int>> even, odd;  // outlines of even and odd codes
  };
  const Case cases[] = {
      {"every glyph at full reach", 54,
       {{-1500, -1500}, {1500, -1500}, {1500, 1500}, {-1500, 1500}},
       {{-1500, -1500}, {1500, -1500}, {1500, 1500}, {-1500, 1500}}},
      // Rows as tall as the reach, filled with flat glyphs: little area, many
      // rows (at 384 pixels 2304 high, seven to the largest atlas).
      {"tall beside wide", kMaxFontPixelHeight,
       {{0, -1500}, {2, -1500}, {2, 1500}, {0, 1500}},
       {{-1500, 0}, {1500, 0}, {1500, 1}, {-1500, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<TinyGlyph> glyphs;
    for (char k = '!'; k <= '~'; k++) glyphs.push_back({k, em, {k % 2 ? c.odd : c.even}});
    std::unique_ptr<Font> font(Font::Load(MemoryStream(TinyTrueType(em, glyphs))));
    ASSERT_TRUE(font) << c.what;
    for (unsigned flags : {0u, unsigned(kFontBold | kFontItalic)}) {
      TextRenderer* r = nullptr;
      ASSERT_EQ(FatalTextOf([&] { r = font->AddRef(c.size, flags); }), "")
          << c.what << " " << flags;
      const FontBitmap* b = r->GetBitmap();
      EXPECT_TRUE(Image::SizeAllowed(b->width_, b->height_, 8)) << b->width_ << " x " << b->height_;
      int placed = 0;
      for (char k = '!'; k <= '~'; k++) {
        placed += b->x_[int(k)] >= 0;
        EXPECT_EQ(b->dx_[int(k)], b->dx_['!']) << c.what << " " << k;
      }
      EXPECT_GT(placed, 0) << c.what;
      EXPECT_LT(placed, '~' - '!' + 1) << c.what;
      ExpectTightPacking(b);
      TextRenderer::FreeRef(r);
    }
  }
}

TEST_F(FontTest, SizesWithoutGlyphsStillMakeAnAtlas) {
  for (int size : {0, -5}) {
    TextRenderer* r = font_->AddRef(size, kFontBold);
    EXPECT_EQ(r->GetTextWidth("abc", true, true), 0);
    EXPECT_EQ(r->GetBitmap()->height_, 4);
    TextRenderer::FreeRef(r);
  }
}

TEST_F(FontTest, BoldWidensEveryGlyphAndItalicLeans) {
  TextRenderer* plain = font_->AddRef(30, 0);
  TextRenderer* bold = font_->AddRef(30, kFontBold);
  TextRenderer* italic = font_->AddRef(30, kFontItalic);
  const FontBitmap *p = plain->GetBitmap(), *b = bold->GetBitmap(), *i = italic->GetBitmap();
  int w = 0;
  for (int c = 0; c < 128; c++)
    if (p->x_[c] >= 0) w = std::max(w, (p->y2_[c] - p->y1_[c]) / 30 + 1);
  EXPECT_GE(w, 2);  // some glyph of a 37.5-pixel em is over 30 rows tall
  for (int c = 33; c < 127; c++) {
    EXPECT_EQ(b->x2_[c] - b->x1_[c], p->x2_[c] - p->x1_[c] + w) << c;
    EXPECT_EQ(b->dx_[c], p->dx_[c] + w) << c;
  }
  // Each bold pixel is the capped sum of the w + 1 plain pixels ending at it.
  for (char c : {'W', 'i', '@'}) {
    int pw = p->x2_[int(c)] - p->x1_[int(c)] + 1, rows = p->y2_[int(c)] - p->y1_[int(c)] + 1;
    int wrong = 0;
    for (int r = 0; r < rows; r++)
      for (int j = 0; j < pw + w; j++) {
        int sum = 0;
        for (int k = std::max(j - w, 0); k <= std::min(j, pw - 1); k++)
          sum += *p->image_->GetPixel(p->x_[int(c)] + k, p->y_[int(c)] + r);
        wrong += *b->image_->GetPixel(b->x_[int(c)] + j, b->y_[int(c)] + r) != std::min(sum, 255);
      }
    EXPECT_EQ(wrong, 0) << c;
  }
  EXPECT_GT(i->x2_['l'] - i->x1_['l'], p->x2_['l'] - p->x1_['l']);
  ExpectTightPacking(b);
  ExpectTightPacking(i);
  for (TextRenderer* r : {plain, bold, italic}) TextRenderer::FreeRef(r);
}

TEST_F(FontTest, ShadowAndGradientFontsShareTheOutlineRules) {
  FontOutline* outline = FontOutline::Load(InputStream(kFontFile));
  ASSERT_NE(outline, nullptr);
  {
    ShadowFont shadow(outline, false, 0.1f, -0.1f, 0.5f);
    TextRenderer* r = shadow.AddRef(20, 0);
    const FontBitmap* b = r->GetBitmap();
    int d = (int)(b->ascent_ * 0.1f + 1);
    EXPECT_EQ(shadow.GetX2(b, 'A'), b->x2_['A'] + d);
    EXPECT_EQ(shadow.GetX1(b, 'A'), b->x1_['A']);
    EXPECT_EQ(shadow.GetAscent(b), b->ascent_ + d);
    EXPECT_EQ(shadow.GetDescent(b), b->descent_);
    TextRenderer::FreeRef(r);
  }
  EXPECT_NE(FatalTextOf([&] { GradientFont(outline, 1, 0, {0.5f, 0.2f}, {1, 1}); }), "");
  EXPECT_NE(FatalTextOf([&] { GradientFont(outline, 1, 0, std::vector<float>{1.0f}, std::vector<float>{1}); }), "");
  EXPECT_NE(FatalTextOf([&] { GradientFont(outline, 1, 0, std::vector<float>{0.1f}, std::vector<float>{}); })
                .find("mid_pos.size() == mid_brightness.size()"),
            std::string::npos);
  GradientFont fine(outline, 1, 0, {-0.5f, 0.0f, 0.5f}, {0.9f, 0.8f, 0.7f});
  delete outline;
}

}  // namespace
