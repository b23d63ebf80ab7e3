// Fonts over FreeType: one face per font file, one glyph atlas per size and
// style shared by reference counts, and text renderers that draw strings
// through 128 glyph display lists (one per ASCII code) or, for a text drawn
// frame after frame, through a line list of its own holding all its glyphs.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "OpenGl.h"

// Style flags.
enum { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

typedef std::pair<int, unsigned> FontKey;  // (size, flags)

// The largest pixel height an atlas is built for: half a 768-pixel window (a
// common font's 128 glyphs then fit in 4096 x 4096, bold italic in 8192 x
// 4096). Larger sizes draw at this height, so no text size makes an atlas
// that takes minutes and gigabytes to build.
const int kMaxFontPixelHeight = 384;

// How far a glyph's bitmap reaches from the pen, in multiples of the pixel
// size, in each direction: no real font's glyph comes near it, and a font
// whose outlines lie far outside its em keeps an atlas of ordinary size
// (the rest of such a glyph is cut off).
const int kGlyphReach = 3;

// What one size's glyph bitmaps may cover in all, in squares of the pixel
// size: four for each of the 128 glyphs, some five times a common font's.
// A hostile font's glyphs can each sit at full reach; past the budget a
// glyph keeps its metrics and gets no bitmap, so the atlas stays within the
// picture limits and costs what an ordinary one does.
const int kGlyphAreaBudget = 4 * 128;

// One glyph, as FreeType rendered it: 8-bit coverage, tightly packed rows.
struct GlyphBitmap {
  bool has_bitmap = false;
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1, dx = 0;
  int width = 0, rows = 0;
  std::vector<unsigned char> pixels;
};

// The atlas of one outline at one size and style.
class FontBitmap {
 public:
  explicit FontBitmap(const std::vector<GlyphBitmap>& glyphs);
  ~FontBitmap();
  FontBitmap(const FontBitmap&) = delete;
  FontBitmap& operator=(const FontBitmap&) = delete;

  void GetTexCoords(char c, float* left, float* top, float* right, float* bottom) const;
  // Codes 128 and up have no glyph: every accessor gives 0 for them.
  static bool HasCode(char c) { return (unsigned char)c < 128; }

  int ref_count_;
  Texture* texture_;
  Image* image_;
  int width_, height_;
  int x_[128], y_[128], x1_[128], y1_[128], x2_[128], y2_[128], dx_[128];
  int descent_, ascent_, underline_offset_, underline_height_;
};

class FontOutline {
 public:
  // Null for an invalid stream, data FreeType cannot open or a face without outlines.
  static FontOutline* Load(InputStream in);
  ~FontOutline();

  // Sizes above kMaxFontPixelHeight share the atlas of that height.
  FontBitmap* AddRef(int size, unsigned flags) const;
  void FreeRef(int size, unsigned flags) const;
  static int BoundedSize(int size) { return std::min(size, kMaxFontPixelHeight); }

 private:
  FontOutline(FT_Face face, void* data) : face_(face), data_(data) {}
  FontBitmap* Render(int size, unsigned flags) const;

  mutable std::map<FontKey, FontBitmap*> bm_map_;
  FT_Face face_;
  void* data_;
};

class TextRenderer;

class Font {
 public:
  static Font* Load(InputStream in);
  Font(FontOutline* outline, bool owns);
  explicit Font(FontOutline* outline);
  virtual ~Font();

  virtual int GetX1(const FontBitmap* bitmap, char c) const;
  virtual int GetX2(const FontBitmap* bitmap, char c) const;
  virtual int GetDx(const FontBitmap* bitmap, char c) const;
  virtual int GetAscent(const FontBitmap* bitmap) const;
  virtual int GetDescent(const FontBitmap* bitmap) const;
  virtual void RenderChar(const FontBitmap* bitmap, const Texture* texture, char c) const;
  virtual void RenderUnderline(const FontBitmap* bitmap, int x, int y, int width) const;
  // Draws the glyphs of codes (each below 128) from the pen on, each advancing
  // it by its dx, as the per-character lists do, as one primitive.
  virtual void RenderText(const FontBitmap* bitmap, const Texture* texture,
                          const std::string& codes) const;

  // Sizes above kMaxFontPixelHeight share the renderer of that height.
  TextRenderer* AddRef(int size, unsigned flags) const;
  void FreeRef(int size, unsigned flags) const;

 protected:
  // RenderText as the per-character lists draw: for fonts whose glyphs are
  // not one plain quad each.
  void RenderTextByCharacter(const FontBitmap* bitmap, const Texture* texture,
                             const std::string& codes) const;

  mutable std::map<FontKey, TextRenderer*> rend_map_;
  FontOutline* outline_;
  bool owns_outline_;
};

class TextRendererDisplayLists : public DisplayLists {
 public:
  TextRendererDisplayLists(const Font* font, const FontBitmap* bitmap);
  void Render(int index) const override;

 private:
  const Font* font_;
  const FontBitmap* bitmap_;
  const Texture* texture_;
};

// One text's glyphs in one display list, for a text drawn frame after frame:
// one GL call instead of one per glyph. Compiled at the first Print given it
// while no other list compiles, again after a new context and whenever the
// text or the renderer differs.
class TextLine : public DisplayList {
 public:
  // Drops the list; its holder calls it when it gives up the renderer, whose
  // address a later renderer may take.
  void Reset();

 private:
  friend class TextRenderer;
  void Render() override;
  const TextRenderer* renderer_ = nullptr;
  std::string text_;
};

class TextRenderer {
 public:
  // Draws with the first glyph's left edge at x and the line's top at y; with
  // a line, through its list (compiled when needed) instead of the
  // per-character lists, pixel for pixel the same.
  void Print(int x, int y, const std::string& text, const Color& color,
             TextLine* line = nullptr) const;
  int GetTextWidth(const std::string& text, bool first_flag, bool last_flag) const;
  int GetCharWidth(char c, bool is_first, bool is_last) const;
  // The only way to release a renderer.
  static void FreeRef(TextRenderer* renderer);

  int GetSize() const { return size_; }
  unsigned GetFlags() const { return flags_; }
  const Font* GetFont() const { return font_; }
  const FontBitmap* GetBitmap() const { return bitmap_; }
  int GetRefCount() const { return ref_count_; }

 private:
  friend class Font;
  friend class TextLine;
  TextRenderer(const Font* font, FontBitmap* bitmap, int size, unsigned flags);
  ~TextRenderer();
  // The text's glyphs from the pen on (a line's list records this).
  void RenderGlyphs(const std::string& text) const;
  static std::string Codes(const std::string& text);

  int ref_count_;
  TextRendererDisplayLists* lists_;
  const Font* font_;
  FontBitmap* bitmap_;
  int size_;
  unsigned flags_;
};

// Draws a darker copy of every glyph behind it, offset by a fraction of the ascent.
class ShadowFont : public Font {
 public:
  static ShadowFont* Load(InputStream in, float shadow_x, float shadow_y, float brightness);
  ShadowFont(FontOutline* outline, bool owns, float shadow_x, float shadow_y, float brightness);

  int GetX1(const FontBitmap* bitmap, char c) const override;
  int GetX2(const FontBitmap* bitmap, char c) const override;
  int GetAscent(const FontBitmap* bitmap) const override;
  int GetDescent(const FontBitmap* bitmap) const override;
  void RenderChar(const FontBitmap* bitmap, const Texture* texture, char c) const override;
  void RenderUnderline(const FontBitmap* bitmap, int x, int y, int width) const override;
  void RenderText(const FontBitmap* bitmap, const Texture* texture,
                  const std::string& codes) const override;

 private:
  int OffsetX(const FontBitmap* bitmap) const;
  int OffsetY(const FontBitmap* bitmap) const;
  float shadow_x_, shadow_y_, brightness_;
};

// Shades glyphs by a vertical brightness gradient from the top of the ascent
// (-1) over the baseline (0) to the bottom of the descent (1).
class GradientFont : public Font {
 public:
  static GradientFont* Load(InputStream in, float top, float bottom,
                            const std::vector<float>& mid_pos,
                            const std::vector<float>& mid_brightness);
  GradientFont(FontOutline* outline, float top, float bottom);
  GradientFont(FontOutline* outline, bool owns, float top, float bottom);
  GradientFont(FontOutline* outline, float top, float bottom, float mid_pos,
               float mid_brightness);
  GradientFont(FontOutline* outline, bool owns, float top, float bottom, float mid_pos,
               float mid_brightness);
  GradientFont(FontOutline* outline, float top, float bottom, const std::vector<float>& mid_pos,
               const std::vector<float>& mid_brightness);
  GradientFont(FontOutline* outline, bool owns, float top, float bottom,
               const std::vector<float>& mid_pos, const std::vector<float>& mid_brightness);

  void RenderChar(const FontBitmap* bitmap, const Texture* texture, char c) const override;
  void RenderUnderline(const FontBitmap* bitmap, int x, int y, int width) const override;
  void RenderText(const FontBitmap* bitmap, const Texture* texture,
                  const std::string& codes) const override;

 private:
  void Init(float top, float bottom, const std::vector<float>& mid_pos,
            const std::vector<float>& mid_brightness);
  // (row, brightness) breakpoints of the rows top..bottom.
  std::vector<std::pair<int, float>> Breakpoints(const FontBitmap* bitmap, int top,
                                                 int bottom) const;
  std::vector<float> positions_, brightnesses_;
};
