#include "Font.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int Code(char c) { return (unsigned char)c; }

}  // namespace

// ---- Atlas ----

FontBitmap::FontBitmap(const std::vector<GlyphBitmap>& glyphs) : ref_count_(1) {
  descent_ = ascent_ = 0;
  for (int c = 0; c < 128; c++) {
    const GlyphBitmap& g = glyphs[c];
    x_[c] = y_[c] = -1;
    x1_[c] = g.x1;
    y1_[c] = g.y1;
    x2_[c] = g.x2;
    y2_[c] = g.y2;
    dx_[c] = g.dx;
    if (!g.has_bitmap) continue;
    descent_ = std::max(descent_, g.y2);
    ascent_ = std::max(ascent_, -g.y1);
  }
  underline_offset_ = descent_ / 3;
  underline_height_ = std::max(descent_ / 2 - descent_ / 3, 1);

  width_ = height_ = 64;
  image_ = nullptr;
  for (int pass = 0; pass < 2;) {
    int x = 0, y = 0, row_height = 0;
    bool grown = false;
    for (int c = 0; c < 128 && !grown; c++) {
      const GlyphBitmap& g = glyphs[c];
      if (!g.has_bitmap) continue;
      int w = g.x2 - g.x1 + 1, h = g.y2 - g.y1 + 1;
      if (x + w > width_) {
        y += row_height;
        x = row_height = 0;
      }
      if (y + h > height_ || x + w > width_) {
        // At the picture limit a glyph that does not fit is left out (drawn
        // as nothing) rather than the atlas growing past what can be made.
        if (!Image::SizeAllowed(int64_t(width_) * 2, int64_t(height_) * 2, 8)) continue;
        ASSERT(pass == 0);
        width_ *= 2;
        height_ *= 2;
        grown = true;
        break;
      }
      if (pass == 1) {
        x_[c] = x;
        y_[c] = y;
        // A glyph may have rows but no columns (and then no pixels).
        for (int r = 0; r < g.rows && g.width > 0; r++)
          memcpy(image_->GetPixel(x, y + r), &g.pixels[(size_t)r * g.width], g.width);
      }
      row_height = std::max(row_height, h);
      x += w;
    }
    if (grown) continue;
    if (pass == 0) {
      // Images are at least 4 high; stopping there keeps coordinates exact.
      while (height_ / 2 >= y + row_height && height_ / 2 >= 4) height_ /= 2;
      image_ = new Image(width_, height_, 8);
    }
    pass++;
  }
  texture_ = new Texture(image_, GL_LINEAR, GL_LINEAR);
}

FontBitmap::~FontBitmap() {
  delete texture_;
  delete image_;
}

void FontBitmap::GetTexCoords(char c, float* left, float* top, float* right,
                              float* bottom) const {
  if (!HasCode(c)) {
    *left = *top = *right = *bottom = 0;
    return;
  }
  int i = Code(c);
  *left = (float)x_[i] / width_;
  *top = (float)y_[i] / height_;
  *right = (float)(x_[i] + x2_[i] - x1_[i] + 1) / width_;
  *bottom = (float)(y_[i] + y2_[i] - y1_[i] + 1) / height_;
}

// ---- Outline ----

FontOutline* FontOutline::Load(InputStream in) {
  if (!in.IsValid()) return nullptr;
  FT_Library library = FreeTypeLibrary::Get();
  if (library == nullptr) return nullptr;
  void* data = nullptr;
  int64_t length = in.ReadAllData(&data);
  if (data == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, static_cast<FT_Byte*>(data), (FT_Long)length, 0, &face) != 0) {
    free(data);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    free(data);
    return nullptr;
  }
  return new FontOutline(face, data);
}

FontOutline::~FontOutline() {
  const std::map<FontKey, FontBitmap*>* bm_map = &bm_map_;
  ASSERT(bm_map->size() == 0);
  FT_Done_Face(face_);
  free(data_);
}

FontBitmap* FontOutline::AddRef(int size, unsigned flags) const {
  size = BoundedSize(size);
  FontKey key(size, flags & ~(unsigned)kFontUnderline);
  auto found = bm_map_.find(key);
  if (found != bm_map_.end()) {
    found->second->ref_count_++;
    return found->second;
  }
  FontBitmap* bitmap = Render(size, key.second);
  bm_map_[key] = bitmap;
  return bitmap;
}

void FontOutline::FreeRef(int size, unsigned flags) const {
  FontKey key(BoundedSize(size), flags & ~(unsigned)kFontUnderline);
  const std::map<FontKey, FontBitmap*>* bm_map = &bm_map_;
  ASSERT(bm_map->count(key) > 0);
  FontBitmap* bitmap = bm_map_[key];
  if (--bitmap->ref_count_ <= 0) {
    delete bitmap;
    bm_map_.erase(key);
  }
}

namespace {

// Copies FreeType's bitmap honouring its pitch (negative: rows bottom-up) and
// its pixel mode; modes other than 8-bit grey and 1-bit mono give no bitmap.
bool CopyBitmap(const FT_Bitmap& b, GlyphBitmap* g) {
  g->width = b.width;
  g->rows = b.rows;
  g->pixels.assign((size_t)b.width * b.rows, 0);
  if (b.width == 0 || b.rows == 0) return true;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  int pitch = std::abs(b.pitch);
  for (unsigned r = 0; r < b.rows; r++) {
    const unsigned char* in = b.buffer + (size_t)(b.pitch >= 0 ? r : b.rows - 1 - r) * pitch;
    unsigned char* out = &g->pixels[(size_t)r * b.width];
    for (unsigned x = 0; x < b.width; x++) {
      if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
        out[x] = b.num_grays == 256 || b.num_grays < 2 ? in[x]
                                                       : in[x] * 255 / (b.num_grays - 1);
      else
        out[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
  }
  return true;
}

FT_Pos FloorPixel(FT_Pos v) { return v & ~(FT_Pos)63; }
FT_Pos CeilPixel(FT_Pos v) { return (v + 63) & ~(FT_Pos)63; }

// An outline's box cut to within reach (26.6 units) of the pen, on whole
// pixels: what the glyph's bitmap covers. Empty when nothing is within reach.
FT_BBox CutToReach(const FT_BBox& box, FT_Pos reach) {
  FT_BBox cut;
  cut.xMin = FloorPixel(std::max(box.xMin, -reach));
  cut.yMin = FloorPixel(std::max(box.yMin, -reach));
  cut.xMax = CeilPixel(std::min(box.xMax, reach));
  cut.yMax = CeilPixel(std::min(box.yMax, reach));
  return cut;
}

// Renders only the part of the slot's outline within the cut (CutToReach)
// into a bitmap of that part's size: FreeType's own rendering would first
// allocate the whole glyph. An empty cut gives an empty glyph.
bool RenderWithinReach(FT_GlyphSlot slot, const FT_BBox& cut, GlyphBitmap* g) {
  FT_Pos left = cut.xMin, right = cut.xMax, bottom = cut.yMin, top = cut.yMax;
  *g = GlyphBitmap();
  if (left >= right || bottom >= top) return true;
  int width = int((right - left) >> 6), rows = int((top - bottom) >> 6);
  std::vector<unsigned char> pixels((size_t)width * rows, 0);
  FT_Bitmap target = {};
  target.width = (unsigned)width;
  target.rows = (unsigned)rows;
  target.pitch = width;  // row 0 on top, as FreeType's own bitmaps
  target.buffer = pixels.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Translate(&slot->outline, -left, -bottom);
  if (FT_Outline_Get_Bitmap(FreeTypeLibrary::Get(), &slot->outline, &target) != 0) return false;
  g->width = width;
  g->rows = rows;
  g->pixels.swap(pixels);
  g->x1 = int(left >> 6);
  g->y1 = -int(top >> 6);
  g->x2 = g->x1 + width - 1;
  g->y2 = g->y1 + rows - 1;
  return true;
}

}  // namespace

FontBitmap* FontOutline::Render(int size, unsigned flags) const {
  std::vector<GlyphBitmap> glyphs(128);
  // A size FreeType refuses leaves every glyph without a bitmap, not stale ones.
  bool sized = size > 0 && size < (1 << 20) && FT_Set_Char_Size(face_, 0, size * 80, 0, 0) == 0;
  // Pixels the glyphs' bitmaps may still cover (see kGlyphAreaBudget).
  int64_t budget = int64_t(kGlyphAreaBudget) * size * size;
  bool left_out[128] = {};
  for (int c = 0; c < 128 && sized; c++) {
    GlyphBitmap& g = glyphs[c];
    FT_UInt index = FT_Get_Char_Index(face_, c);
    // Outlines only: embedded bitmaps could neither be sheared nor rendered.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    if (flags & kFontItalic) {
      FT_Matrix shear = {0x10000, 19660, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos reach = (FT_Pos)size * kGlyphReach * 64;
    const FT_BBox cut = CutToReach(box, reach);
    // The part within reach, in pixels, as either rendering below covers it.
    const int64_t area = std::max<int64_t>(0, cut.xMax - cut.xMin) *
                         std::max<int64_t>(0, cut.yMax - cut.yMin) / (64 * 64);
    if (area > budget) {
      g.dx = (int)(slot->advance.x / 64);
      left_out[c] = true;
      continue;
    }
    budget -= area;
    if (box.xMin < -reach || box.yMin < -reach || box.xMax > reach || box.yMax > reach) {
      if (!RenderWithinReach(slot, cut, &g)) {
        g = GlyphBitmap();
        continue;
      }
    } else {
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
      if (!CopyBitmap(slot->bitmap, &g)) {
        g = GlyphBitmap();
        continue;
      }
      g.x1 = slot->bitmap_left;
      g.y1 = -slot->bitmap_top;
      g.x2 = g.x1 + (int)slot->bitmap.width - 1;
      g.y2 = g.y1 + (int)slot->bitmap.rows - 1;
    }
    g.has_bitmap = true;
    g.dx = (int)(slot->advance.x / 64);
  }
  if (flags & kFontBold) {
    int w = 0;
    for (const GlyphBitmap& g : glyphs)
      if (g.has_bitmap) w = std::max(w, (g.y2 - g.y1) / 30 + 1);
    for (int c = 0; c < 128; c++) {
      GlyphBitmap& g = glyphs[c];
      if (left_out[c]) g.dx += w;  // spaced as if drawn
      if (!g.has_bitmap) continue;
      int width = g.width + w;
      std::vector<unsigned char> wide((size_t)width * g.rows);
      // A running sum of the w + 1 pixels ending at j: large sizes stay quick.
      for (int r = 0; r < g.rows; r++) {
        const unsigned char* in = g.pixels.data() + (size_t)r * g.width;
        int sum = 0;
        for (int j = 0; j < width; j++) {
          if (j < g.width) sum += in[j];
          if (j - w - 1 >= 0) sum -= in[j - w - 1];
          wide[(size_t)r * width + j] = (unsigned char)std::min(sum, 255);
        }
      }
      g.pixels.swap(wide);
      g.width = width;
      g.x2 += w;
      g.dx += w;
    }
  }
  return new FontBitmap(glyphs);
}

// ---- Font ----

Font* Font::Load(InputStream in) {
  FontOutline* outline = FontOutline::Load(in);
  return outline == nullptr ? nullptr : new Font(outline, true);
}

Font::Font(FontOutline* outline, bool owns) : outline_(outline), owns_outline_(owns) {}
Font::Font(FontOutline* outline) : Font(outline, false) {}

Font::~Font() {
  const std::map<FontKey, TextRenderer*>* rend_map = &rend_map_;
  ASSERT(rend_map->size() == 0);
  if (owns_outline_) delete outline_;
}

int Font::GetX1(const FontBitmap* bitmap, char c) const {
  return FontBitmap::HasCode(c) ? bitmap->x1_[Code(c)] : 0;
}
int Font::GetX2(const FontBitmap* bitmap, char c) const {
  return FontBitmap::HasCode(c) ? bitmap->x2_[Code(c)] : 0;
}
int Font::GetDx(const FontBitmap* bitmap, char c) const {
  return FontBitmap::HasCode(c) ? bitmap->dx_[Code(c)] : 0;
}
int Font::GetAscent(const FontBitmap* bitmap) const { return bitmap->ascent_; }
int Font::GetDescent(const FontBitmap* bitmap) const { return bitmap->descent_; }

void Font::RenderChar(const FontBitmap* bitmap, const Texture*, char c) const {
  if (!FontBitmap::HasCode(c) || bitmap->x_[Code(c)] < 0) return;
  int i = Code(c);
  float left, top, right, bottom;
  bitmap->GetTexCoords(c, &left, &top, &right, &bottom);
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUADS);
  glTexCoord2f(left, top);
  glVertex2i(bitmap->x1_[i], bitmap->y1_[i]);
  glTexCoord2f(right, top);
  glVertex2i(bitmap->x2_[i] + 1, bitmap->y1_[i]);
  glTexCoord2f(right, bottom);
  glVertex2i(bitmap->x2_[i] + 1, bitmap->y2_[i] + 1);
  glTexCoord2f(left, bottom);
  glVertex2i(bitmap->x1_[i], bitmap->y2_[i] + 1);
  gl.End();
}

void Font::RenderText(const FontBitmap* bitmap, const Texture*,
                      const std::string& codes) const {
  // The per-character lists' quads, moved by the pen instead of the matrix:
  // integer offsets, so every vertex lands where the translations put it.
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUADS);
  int pen = 0;
  for (char c : codes) {
    int i = Code(c);
    if (bitmap->x_[i] >= 0) {
      float left, top, right, bottom;
      bitmap->GetTexCoords(c, &left, &top, &right, &bottom);
      glTexCoord2f(left, top);
      glVertex2i(pen + bitmap->x1_[i], bitmap->y1_[i]);
      glTexCoord2f(right, top);
      glVertex2i(pen + bitmap->x2_[i] + 1, bitmap->y1_[i]);
      glTexCoord2f(right, bottom);
      glVertex2i(pen + bitmap->x2_[i] + 1, bitmap->y2_[i] + 1);
      glTexCoord2f(left, bottom);
      glVertex2i(pen + bitmap->x1_[i], bitmap->y2_[i] + 1);
    }
    pen += GetDx(bitmap, c);
  }
  // Every line leaves the same current coordinate behind, or playing its list
  // changes GL state that the next draw must store again. A lone vertex after
  // the last quad draws nothing.
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  gl.End();
}

void Font::RenderTextByCharacter(const FontBitmap* bitmap, const Texture* texture,
                                 const std::string& codes) const {
  for (char c : codes) {
    RenderChar(bitmap, texture, c);
    glTranslatef((float)GetDx(bitmap, c), 0, 0);
  }
}

void Font::RenderUnderline(const FontBitmap* bitmap, int x, int y, int width) const {
  int top = y + bitmap->underline_offset_;
  GlUtils2d::FillRectangle(x, top, x + width - 1, top + bitmap->underline_height_ - 1);
}

TextRenderer* Font::AddRef(int size, unsigned flags) const {
  size = FontOutline::BoundedSize(size);
  FontKey key(size, flags);
  auto found = rend_map_.find(key);
  if (found != rend_map_.end()) {
    found->second->ref_count_++;
    return found->second;
  }
  TextRenderer* renderer = new TextRenderer(this, outline_->AddRef(size, flags), size, flags);
  rend_map_[key] = renderer;
  return renderer;
}

void Font::FreeRef(int size, unsigned flags) const {
  size = FontOutline::BoundedSize(size);
  FontKey key(size, flags);
  const std::map<FontKey, TextRenderer*>* rend_map = &rend_map_;
  ASSERT(rend_map->count(key) > 0);
  TextRenderer* renderer = rend_map_[key];
  if (--renderer->ref_count_ <= 0) {
    delete renderer;
    outline_->FreeRef(size, flags);
    rend_map_.erase(key);
  }
}

// ---- Text renderer ----

TextRendererDisplayLists::TextRendererDisplayLists(const Font* font, const FontBitmap* bitmap)
    : DisplayLists(128), font_(font), bitmap_(bitmap), texture_(bitmap->texture_) {}

void TextRendererDisplayLists::Render(int index) const {
  font_->RenderChar(bitmap_, texture_, (char)index);
  glTranslatef((float)font_->GetDx(bitmap_, (char)index), 0, 0);
}

void TextLine::Reset() {
  Clear();
  renderer_ = nullptr;
}

void TextLine::Render() { renderer_->RenderGlyphs(text_); }

TextRenderer::TextRenderer(const Font* font, FontBitmap* bitmap, int size, unsigned flags)
    : ref_count_(1), lists_(new TextRendererDisplayLists(font, bitmap)), font_(font),
      bitmap_(bitmap), size_(size), flags_(flags) {}

TextRenderer::~TextRenderer() { delete lists_; }

void TextRenderer::FreeRef(TextRenderer* renderer) {
  renderer->font_->FreeRef(renderer->size_, renderer->flags_);
}

int TextRenderer::GetCharWidth(char c, bool is_first, bool is_last) const {
  if (!FontBitmap::HasCode(c)) return 0;
  int width = font_->GetDx(bitmap_, c);
  if (is_last) width = std::max(width, font_->GetX2(bitmap_, c) + 1);
  if (is_first) width -= font_->GetX1(bitmap_, c);
  return width;
}

int TextRenderer::GetTextWidth(const std::string& text, bool first_flag, bool last_flag) const {
  int width = 0;
  for (size_t i = 0; i < text.size(); i++)
    width += GetCharWidth(text[i], first_flag && i == 0, last_flag && i + 1 == text.size());
  return width;
}

void TextRenderer::RenderGlyphs(const std::string& text) const {
  font_->RenderText(bitmap_, bitmap_->texture_, Codes(text));
}

// Codes 128 and up have no list of ours: they draw nothing and take no room,
// and must never reach glCallLists as offsets into other renderers' lists.
std::string TextRenderer::Codes(const std::string& text) {
  std::string codes;
  codes.reserve(text.size());
  for (char c : text)
    if (FontBitmap::HasCode(c)) codes += c;
  return codes;
}

void TextRenderer::Print(int x, int y, const std::string& text, const Color& color,
                         TextLine* line) const {
  if (text.empty()) return;
  // The print reads GL; the text state it takes over below.
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  // Going on from the last print: its texturing and fog are still on, and
  // what it drew with them is no one else's state.
  const bool continuing = GlContextState::TakeTextState();
  const bool fog_was_on = !continuing && glIsEnabled(GL_FOG);
  GLfloat old_color[4], old_start, old_end;
  GLint old_mode;
  if (fog_was_on) {
    glGetFloatv(GL_FOG_COLOR, old_color);
    glGetFloatv(GL_FOG_START, &old_start);
    glGetFloatv(GL_FOG_END, &old_end);
    glGetIntegerv(GL_FOG_MODE, &old_mode);
  }
  if (!continuing) {
    if (!fog_was_on) glEnable(GL_FOG);
    const GLfloat black[4] = {0, 0, 0, 1};
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    glFogi(GL_FOG_MODE, GL_LINEAR);
  }

  int pen_x = x - font_->GetX1(bitmap_, text[0]);
  int pen_y = y + font_->GetAscent(bitmap_);
  glColor4fv(&color.r);
  if (flags_ & kFontUnderline) {
    glDisable(GL_TEXTURE_2D);
    font_->RenderUnderline(bitmap_, pen_x, pen_y, GetTextWidth(text, true, true));
  }
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture::GetGlId(bitmap_->texture_));
  glPushMatrix();
  glTranslatef((float)pen_x, (float)pen_y, 0);
  if (line != nullptr) {
    if (line->renderer_ != this || line->text_ != text) {
      line->Reset();
      line->renderer_ = this;
      line->text_ = text;
    }
    line->Call();
  } else {
    std::string codes = Codes(text);
    if (!codes.empty()) lists_->Call((int)codes.size(), GL_UNSIGNED_BYTE, codes.data());
  }
  glPopMatrix();
  if (!fog_was_on) {
    GlContextState::LeaveTextStateOn();  // the next print goes on from here
    return;
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glFogfv(GL_FOG_COLOR, old_color);
  glFogf(GL_FOG_START, old_start);
  glFogf(GL_FOG_END, old_end);
  glFogi(GL_FOG_MODE, old_mode);
  glEnable(GL_FOG);
}
