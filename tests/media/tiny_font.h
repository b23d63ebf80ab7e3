// Tiny TrueType fonts built in memory: a few glyphs of straight-edged
// contours, so a test can give FreeType outlines no real font has (far past
// the em, with no width) in a few hundred bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TinyGlyph {
  char code;
  int advance;  // font units
  // Closed contours of on-curve points, in font units (y up).
  std::vector<std::vector<std::pair<int, int>>> contours;
};

namespace tiny_font {

inline void U16(std::string* s, int v) {
  s->push_back(char((v >> 8) & 0xff));
  s->push_back(char(v & 0xff));
}
inline void U32(std::string* s, uint32_t v) {
  U16(s, int(v >> 16));
  U16(s, int(v & 0xffff));
}

inline std::string Glyf(const TinyGlyph& g) {
  std::string out;
  if (g.contours.empty()) return out;
  int x_min = 32767, y_min = 32767, x_max = -32768, y_max = -32768, points = 0;
  for (const auto& c : g.contours)
    for (auto p : c) {
      x_min = std::min(x_min, p.first), x_max = std::max(x_max, p.first);
      y_min = std::min(y_min, p.second), y_max = std::max(y_max, p.second);
    }
  U16(&out, int(g.contours.size()));
  U16(&out, x_min), U16(&out, y_min), U16(&out, x_max), U16(&out, y_max);
  for (const auto& c : g.contours) U16(&out, (points += int(c.size())) - 1);
  U16(&out, 0);  // no instructions
  for (int i = 0; i < points; i++) out.push_back(char(1));  // on curve, 16-bit deltas
  int last = 0;
  for (const auto& c : g.contours)
    for (auto p : c) U16(&out, p.first - last), last = p.first;
  last = 0;
  for (const auto& c : g.contours)
    for (auto p : c) U16(&out, p.second - last), last = p.second;
  while (out.size() % 4) out.push_back(0);
  return out;
}

}  // namespace tiny_font

// A font of the glyphs (glyph 0, the missing glyph, is empty), each code
// mapped to its glyph.
inline std::string TinyTrueType(int units_per_em, const std::vector<TinyGlyph>& glyphs) {
  using namespace tiny_font;
  int count = int(glyphs.size()) + 1;
  std::string head, hhea, maxp, cmap, loca, glyf, hmtx;

  U32(&head, 0x10000), U32(&head, 0x10000), U32(&head, 0), U32(&head, 0x5F0F3CF5);
  U16(&head, 0), U16(&head, units_per_em);
  for (int i = 0; i < 4; i++) U32(&head, 0);  // created, modified
  U16(&head, 0), U16(&head, 0), U16(&head, units_per_em), U16(&head, units_per_em);
  U16(&head, 0), U16(&head, 8), U16(&head, 2), U16(&head, 1), U16(&head, 0);  // long loca

  U32(&hhea, 0x10000), U16(&hhea, units_per_em * 4 / 5), U16(&hhea, -units_per_em / 5);
  U16(&hhea, 0), U16(&hhea, units_per_em), U16(&hhea, 0), U16(&hhea, 0), U16(&hhea, units_per_em);
  U16(&hhea, 1), U16(&hhea, 0), U16(&hhea, 0);
  for (int i = 0; i < 5; i++) U16(&hhea, 0);
  U16(&hhea, count);

  int max_points = 0, max_contours = 0;
  for (const TinyGlyph& g : glyphs) {
    int points = 0;
    for (const auto& c : g.contours) points += int(c.size());
    max_points = std::max(max_points, points);
    max_contours = std::max(max_contours, int(g.contours.size()));
  }
  U32(&maxp, 0x10000), U16(&maxp, count), U16(&maxp, max_points), U16(&maxp, max_contours);
  U16(&maxp, 0), U16(&maxp, 0), U16(&maxp, 2);
  for (int i = 0; i < 8; i++) U16(&maxp, 0);

  // One format 4 segment per code, then the closing one.
  int segments = int(glyphs.size()) + 1;
  U16(&cmap, 0), U16(&cmap, 1), U16(&cmap, 3), U16(&cmap, 1), U32(&cmap, 12);
  U16(&cmap, 4), U16(&cmap, 16 + 8 * segments), U16(&cmap, 0), U16(&cmap, 2 * segments);
  int search = 1, selector = 0;
  while (search * 2 <= segments) search *= 2, selector++;
  U16(&cmap, 2 * search), U16(&cmap, selector), U16(&cmap, 2 * segments - 2 * search);
  std::vector<std::pair<int, int>> codes;  // (code, glyph), sorted by code
  for (int i = 0; i < int(glyphs.size()); i++) codes.push_back({(unsigned char)glyphs[i].code, i + 1});
  std::sort(codes.begin(), codes.end());
  for (auto c : codes) U16(&cmap, c.first);
  U16(&cmap, 0xffff), U16(&cmap, 0);
  for (auto c : codes) U16(&cmap, c.first);
  U16(&cmap, 0xffff);
  for (auto c : codes) U16(&cmap, (c.second - c.first) & 0xffff);
  U16(&cmap, 1);
  for (int i = 0; i < segments; i++) U16(&cmap, 0);

  U32(&loca, 0), U32(&loca, 0);  // glyph 0 is empty
  U16(&hmtx, units_per_em / 2), U16(&hmtx, 0);
  for (const TinyGlyph& g : glyphs) {
    glyf += Glyf(g);
    U32(&loca, uint32_t(glyf.size()));
    // The left side bearing is the outline's left edge, where FreeType puts it.
    int x_min = 0;
    for (size_t i = 0; i < g.contours.size(); i++)
      for (size_t j = 0; j < g.contours[i].size(); j++)
        x_min = i + j == 0 ? g.contours[i][j].first : std::min(x_min, g.contours[i][j].first);
    U16(&hmtx, g.advance), U16(&hmtx, x_min);
  }
  if (glyf.empty()) glyf.assign(4, 0);

  std::vector<std::pair<std::string, std::string*>> tables = {
      {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
      {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
  std::string font;
  int n = int(tables.size());
  U32(&font, 0x10000), U16(&font, n), U16(&font, 64), U16(&font, 2), U16(&font, n * 16 - 64);
  uint32_t offset = 12 + 16 * n;
  for (auto& t : tables) {
    while (t.second->size() % 4) t.second->push_back(0);
    uint32_t sum = 0;
    for (size_t i = 0; i < t.second->size(); i += 4)
      sum += uint32_t((unsigned char)(*t.second)[i]) << 24 | uint32_t((unsigned char)(*t.second)[i + 1]) << 16 |
             uint32_t((unsigned char)(*t.second)[i + 2]) << 8 | uint32_t((unsigned char)(*t.second)[i + 3]);
    font += t.first;
    U32(&font, sum), U32(&font, offset), U32(&font, uint32_t(t.second->size()));
    offset += uint32_t(t.second->size());
  }
  for (auto& t : tables) font += *t.second;
  return font;
}
