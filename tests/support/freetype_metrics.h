// The test font's numbers straight from FreeType, to hold the atlas against.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

// One character's rendered bitmap: edges relative to the pen on the
// baseline (y down), and the advance.
struct Metrics {
  int x1, x2, y1, y2, dx;
  bool rendered;  // an outline glyph that rendered
};

// size is the engine's text size (FreeType gets size * 80 in 26.6 units).
inline Metrics FreeTypeMetrics(const char* font_file, int size, char c) {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  FT_New_Face(library, font_file, 0, &face);
  FT_Set_Char_Size(face, 0, size * 80, 0, 0);
  Metrics m{0, -1, 0, -1, 0, false};
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, (unsigned char)c), FT_LOAD_NO_BITMAP) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot g = face->glyph;
    m = Metrics{g->bitmap_left, g->bitmap_left + (int)g->bitmap.width - 1, -g->bitmap_top,
                -g->bitmap_top + (int)g->bitmap.rows - 1, (int)(g->advance.x / 64), true};
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return m;
}

// The line of the 128 ASCII codes: the deepest bottom row below the baseline
// and the highest top above it (each at least 0), and the underline under it.
struct LineMetrics {
  int ascent, descent, underline_offset, underline_height;
};

inline LineMetrics FreeTypeLineMetrics(const char* font_file, int size) {
  LineMetrics l{0, 0, 0, 0};
  for (int c = 0; c < 128; c++) {
    Metrics m = FreeTypeMetrics(font_file, size, char(c));
    if (!m.rendered) continue;
    l.ascent = std::max(l.ascent, -m.y1);
    l.descent = std::max(l.descent, m.y2);
  }
  l.underline_offset = l.descent / 3;
  l.underline_height = std::max(l.descent / 2 - l.descent / 3, 1);
  return l;
}
