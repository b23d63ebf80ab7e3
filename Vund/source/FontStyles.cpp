// The shaded font variants: both darken vertices towards black through the
// text renderer's fog, by placing them at z = 1 - brightness.
#include <algorithm>

#include "Font.h"

namespace {

// Moves the product one whole pixel further from zero than truncation gives: an ascent of 20 with
// factor 0.1 gives 2.0 and so 3, with -0.1 gives -3, and a factor of 0 gives 1.
int ShadowOffset(int ascent, float factor) {
  float v = ascent * factor;
  return v >= 0 ? (int)(v + 1) : (int)(v - 1);
}

// Emits the four corners of glyph i's box, shifted by (dx, dy) at depth z; x2_ and y2_ are
// inclusive, hence the +1 for the far edges. It must be called between a Begin(GL_QUADS) and its
// End.
void GlyphQuad(const FontBitmap* b, int i, float dx, float dy, float z, float left, float top,
               float right, float bottom) {
  glTexCoord2f(left, top);
  glVertex3f(b->x1_[i] + dx, b->y1_[i] + dy, z);
  glTexCoord2f(right, top);
  glVertex3f(b->x2_[i] + 1 + dx, b->y1_[i] + dy, z);
  glTexCoord2f(right, bottom);
  glVertex3f(b->x2_[i] + 1 + dx, b->y2_[i] + 1 + dy, z);
  glTexCoord2f(left, bottom);
  glVertex3f(b->x1_[i] + dx, b->y2_[i] + 1 + dy, z);
}

}  // namespace

// ---- Shadow ----

ShadowFont* ShadowFont::Load(InputStream in, float shadow_x, float shadow_y, float brightness) {
  // A null outline gives a null font; otherwise the new font owns the outline.
  FontOutline* outline = FontOutline::Load(in);
  return outline == nullptr ? nullptr
                            : new ShadowFont(outline, true, shadow_x, shadow_y, brightness);
}

ShadowFont::ShadowFont(FontOutline* outline, bool owns, float shadow_x, float shadow_y,
                       float brightness)
    : Font(outline, owns), shadow_x_(shadow_x), shadow_y_(shadow_y), brightness_(brightness) {}

// Both offsets scale with the atlas's ascent, so the shadow grows with the size.
int ShadowFont::OffsetX(const FontBitmap* b) const { return ShadowOffset(b->ascent_, shadow_x_); }
int ShadowFont::OffsetY(const FontBitmap* b) const { return ShadowOffset(b->ascent_, shadow_y_); }

// The box widens only on the side the shadow falls to: a negative x offset moves the left edge, a
// positive one the right edge.
int ShadowFont::GetX1(const FontBitmap* b, char c) const {
  int dx = OffsetX(b);
  return Font::GetX1(b, c) + (dx < 0 ? dx : 0);
}
int ShadowFont::GetX2(const FontBitmap* b, char c) const {
  int dx = OffsetX(b);
  return Font::GetX2(b, c) + (dx > 0 ? dx : 0);
}
// An upward shadow (negative dy) raises the ascent; a downward one deepens the descent, e.g.
// ascent 20 and shadow_y 0.1 add 3 to the descent.
int ShadowFont::GetAscent(const FontBitmap* b) const {
  int dy = OffsetY(b);
  return b->ascent_ - (dy < 0 ? dy : 0);
}
int ShadowFont::GetDescent(const FontBitmap* b) const {
  int dy = OffsetY(b);
  return b->descent_ + (dy > 0 ? dy : 0);
}

void ShadowFont::RenderChar(const FontBitmap* b, const Texture*, char c) const {
  // Codes from 128 up, and glyphs whose atlas x is negative, draw nothing.
  if (!FontBitmap::HasCode(c) || b->x_[(unsigned char)c] < 0) return;
  int i = (unsigned char)c;
  float left, top, right, bottom;
  b->GetTexCoords(c, &left, &top, &right, &bottom);
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUADS);
  // The shadow goes first at z = 1 - brightness, which the fog darkens, and the glyph at z = 0
  // follows so it lies on top, both in one primitive.
  GlyphQuad(b, i, OffsetX(b), OffsetY(b), 1 - brightness_, left, top, right, bottom);
  GlyphQuad(b, i, 0, 0, 0, left, top, right, bottom);
  gl.End();
}

void ShadowFont::RenderText(const FontBitmap* b, const Texture* texture,
                            const std::string& codes) const {
  // Each glyph is two quads, so the text is drawn glyph by glyph.
  RenderTextByCharacter(b, texture, codes);
}

void ShadowFont::RenderUnderline(const FontBitmap* b, int x, int y, int width) const {
  float top = y + b->underline_offset_;
  float bottom = top + b->underline_height_;
  // As in RenderChar: the offset darker bar first, then the bar itself at z = 0.
  float dx = OffsetX(b), dy = OffsetY(b), z = 1 - brightness_;
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUADS);
  glVertex3f(x + dx, top + dy, z);
  glVertex3f(x + width + dx, top + dy, z);
  glVertex3f(x + width + dx, bottom + dy, z);
  glVertex3f(x + dx, bottom + dy, z);
  glVertex3f(x, top, 0);
  glVertex3f(x + width, top, 0);
  glVertex3f(x + width, bottom, 0);
  glVertex3f(x, bottom, 0);
  gl.End();
}

// ---- Gradient ----

GradientFont* GradientFont::Load(InputStream in, float top, float bottom,
                                 const std::vector<float>& mid_pos,
                                 const std::vector<float>& mid_brightness) {
  FontOutline* outline = FontOutline::Load(in);
  return outline == nullptr ? nullptr
                            : new GradientFont(outline, true, top, bottom, mid_pos, mid_brightness);
}

// Constructors without an owns argument pass false: the outline stays with the caller.
GradientFont::GradientFont(FontOutline* outline, float top, float bottom)
    : GradientFont(outline, false, top, bottom) {}
GradientFont::GradientFont(FontOutline* outline, bool owns, float top, float bottom)
    : Font(outline, owns) {
  Init(top, bottom, {}, {});
}
GradientFont::GradientFont(FontOutline* outline, float top, float bottom, float mid_pos,
                           float mid_brightness)
    : GradientFont(outline, false, top, bottom, mid_pos, mid_brightness) {}
GradientFont::GradientFont(FontOutline* outline, bool owns, float top, float bottom,
                           float mid_pos, float mid_brightness)
    : Font(outline, owns) {
  Init(top, bottom, {mid_pos}, {mid_brightness});
}
GradientFont::GradientFont(FontOutline* outline, float top, float bottom,
                           const std::vector<float>& mid_pos,
                           const std::vector<float>& mid_brightness)
    : GradientFont(outline, false, top, bottom, mid_pos, mid_brightness) {}
GradientFont::GradientFont(FontOutline* outline, bool owns, float top, float bottom,
                           const std::vector<float>& mid_pos,
                           const std::vector<float>& mid_brightness)
    : Font(outline, owns) {
  Init(top, bottom, mid_pos, mid_brightness);
}

void GradientFont::Init(float top, float bottom, const std::vector<float>& mid_pos,
                        const std::vector<float>& mid_brightness) {
  // Middle positions must rise strictly inside (-1, 1), with one brightness each. Init then
  // brackets them with -1 at the top brightness and 1 at the bottom one.
  ASSERT(mid_pos.size() == mid_brightness.size());
  for (size_t i = 0; i < mid_pos.size(); i++)
    ASSERT(mid_pos[i] > -1 && mid_pos[i] < 1 && (i == 0 || mid_pos[i] > mid_pos[i-1]));
  positions_.push_back(-1);
  brightnesses_.push_back(top);
  positions_.insert(positions_.end(), mid_pos.begin(), mid_pos.end());
  brightnesses_.insert(brightnesses_.end(), mid_brightness.begin(), mid_brightness.end());
  positions_.push_back(1);
  brightnesses_.push_back(bottom);
}

std::vector<std::pair<int, float>> GradientFont::Breakpoints(const FontBitmap* b, int top,
                                                             int bottom) const {
  std::vector<int> rows;
  // Positions become rows relative to the baseline: negative ones scale by the ascent, positive
  // ones by the descent, e.g. ascent 16 and descent 4 put -1, 0 and 1 at rows -16, 0 and 4.
  for (float p : positions_) rows.push_back((int)(p < 0 ? p * b->ascent_ : p * b->descent_));
  // Interpolates linearly between the neighbouring breakpoint rows and clamps outside them. Two
  // breakpoints on one row give the later brightness.
  auto at = [&](int row) {
    if (row <= rows.front()) return brightnesses_.front();
    for (size_t k = 0; k + 1 < rows.size(); k++)
      if (row <= rows[k + 1]) {
        if (rows[k + 1] == rows[k]) return brightnesses_[k + 1];
        float t = float(row - rows[k]) / (rows[k + 1] - rows[k]);
        return brightnesses_[k] + t * (brightnesses_[k + 1] - brightnesses_[k]);
      }
    return brightnesses_.back();
  };
  // The first and last points are the span's ends; only breakpoints strictly inside it are added.
  // With the rows above, top -12 and bottom 2 give -12 (a quarter of the way from the top
  // brightness to the middle one), 0 and 2.
  std::vector<std::pair<int, float>> points{{top, at(top)}};
  for (size_t k = 0; k < rows.size(); k++)
    if (rows[k] > top && rows[k] < bottom) points.push_back({rows[k], brightnesses_[k]});
  points.push_back({bottom, at(bottom)});
  return points;
}

void GradientFont::RenderChar(const FontBitmap* b, const Texture*, char c) const {
  if (!FontBitmap::HasCode(c) || b->x_[(unsigned char)c] < 0) return;
  int i = (unsigned char)c;
  float left, top, right, bottom;
  b->GetTexCoords(c, &left, &top, &right, &bottom);
  int height = b->y2_[i] - b->y1_[i] + 1;
  std::vector<std::pair<int, float>> points = Breakpoints(b, b->y1_[i], b->y2_[i]);
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUAD_STRIP);
  for (size_t k = 0; k < points.size(); k++) {
    // The first point lies on the top edge of its row, and each later one on the bottom edge of
    // its row, so the strip covers the inclusive y2_ row.
    int row = points[k].first + (k > 0 ? 1 : 0);
    // The texture coordinate follows the row linearly over the glyph's height, so the bitmap is
    // not stretched between breakpoints.
    float v = top + (bottom - top) * (row - b->y1_[i]) / height;
    // Lower brightness means a larger z, which the fog darkens more.
    float z = 1 - points[k].second;
    glTexCoord2f(left, v);
    glVertex3f(b->x1_[i], row, z);
    glTexCoord2f(right, v);
    glVertex3f(b->x2_[i] + 1, row, z);
  }
  gl.End();
}

void GradientFont::RenderText(const FontBitmap* b, const Texture* texture,
                              const std::string& codes) const {
  RenderTextByCharacter(b, texture, codes);
}

void GradientFont::RenderUnderline(const FontBitmap* b, int x, int y, int width) const {
  // The span is taken relative to the baseline, so the gradient matches the glyphs. The bottom is
  // inclusive, hence the -1, and y is added only when vertices are emitted.
  int top = b->underline_offset_, bottom = top + b->underline_height_ - 1;
  std::vector<std::pair<int, float>> points = Breakpoints(b, top, bottom);
  const GlContextState::EngineGl gl;
  gl.Begin(GL_QUAD_STRIP);
  for (size_t k = 0; k < points.size(); k++) {
    float row = y + points[k].first + (k > 0 ? 1 : 0);
    float z = 1 - points[k].second;
    glVertex3f(x, row, z);
    glVertex3f(x + width, row, z);
  }
  gl.End();
}
