// Writes the seed inputs of every fuzz target into a folder per target:
//   fuzz_seeds OUT   (scripts/fuzz.sh seeds writes tests/fuzz/corpus)
// Pictures and sounds come from the test fixtures' writers; the font is a
// tiny TrueType file built here; texts are small typical inputs.
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "test_sounds.h"

namespace {

// The output root from the command line; every seed goes to OUT/target/seed-NAME.
std::string g_out;

// Both folders are made on every call and mkdir's result is ignored, so a folder that already
// exists is fine; a folder that cannot be made shows up when fopen fails, which prints the path
// and ends the program with status 1. Binary mode writes zero bytes and newlines as they are.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  std::string dir = g_out + "/" + target;
  mkdir(g_out.c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  FILE* f = fopen((dir + "/seed-" + name).c_str(), "wb");
  if (f == nullptr) {
    perror(dir.c_str());
    exit(1);
  }
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A literal's bytes, zero bytes included.
template <size_t N>
std::string B(const char (&text)[N]) {
  // N counts the literal's terminating zero, so N - 1 keeps every byte before it; B("\0a") gives
  // two bytes, where std::string("\0a") would give none.
  return std::string(text, N - 1);
}

// Gives n copies of s back to back; zero or a negative n gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

void Images() {
  // Three 3-byte pixels make a 9-byte row, and BMP rows are padded to a multiple of 4 bytes, hence
  // the three zero bytes after each of the two rows.
  std::string row24 = "\x10\x20\x30\xf0\xe0\xd0\x00\x00\xff";
  Write("images", "bmp24", MakeBmp(3, 2, 24, "", row24 + std::string(3, '\0') + row24 + std::string(3, '\0')));
  Write("images", "bmp32", MakeBmp(2, 2, 32, "", Repeat("\x01\x02\x03\x80", 4)));
  // Two 4-byte palette entries; 1016 zeros bring them to 1024 bytes (256 entries) for the 8-bit
  // seeds, 56 zeros to 64 bytes (16 entries) for the 4-bit ones, and the 1-bit seed takes the two
  // entries alone.
  std::string pal = Repeat(B("\x00\x00\xff\x00\x00\xff\x00\x00"), 1);
  Write("images", "bmp8", MakeBmp(4, 2, 8, pal + std::string(1016, '\0'), "\x00\x01\x00\x01\x01\x00\x01\x00"));
  Write("images", "bmp4", MakeBmp(4, 2, 4, pal + std::string(56, '\0'), "\x01\x10\x00\x00\x10\x01\x00\x00"));
  Write("images", "bmp1", MakeBmp(8, 1, 1, pal, "\xa5\x00\x00\x00"));
  Write("images", "bmp-rle8", MakeBmp(4, 2, 8, pal + std::string(1016, '\0'),
                                      B("\x04\x01\x00\x00\x00\x04\x00\x01\x01\x00\x00\x01"), 1));
  Write("images", "bmp-rle4", MakeBmp(4, 2, 4, pal + std::string(56, '\0'),
                                      B("\x04\x12\x00\x00\x00\x04\x12\x21\x00\x01"), 2));
  Write("images", "bmp16-masks", MakeBmp(2, 1, 16, "", B("\x1f\x00\xe0\x07"), 3,
                                         Le32(0xf800) + Le32(0x7e0) + Le32(0x1f)));
  Write("images", "bmp-core", MakeBmp(2, 1, 24, "", B("\x01\x02\x03\x04\x05\x06\x00\x00"), 0, "", 12));

  GifSpec gif{4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1}};
  Write("images", "gif", MakeGif(gif));
  GifSpec interlaced = gif;
  interlaced.interlaced = true;
  interlaced.transparent = 2;
  Write("images", "gif-interlaced", MakeGif(interlaced));
  // i * 7 % 16 spreads the 81 indexes over all 16 colours of a 4-bit palette; i = 3, for example,
  // gives 21 % 16 = 5.
  GifSpec wide{9, 9, std::vector<unsigned char>(81)};
  for (int i = 0; i < 81; i++) wide.indexes[i] = (unsigned char)(i * 7 % 16);
  wide.palette_bits = 4;
  wide.min_code_size = 4;
  wide.clear_when_full = false;
  Write("images", "gif-16", MakeGif(wide));

  Write("images", "tga24", MakeTga(2, 2, 24, 2, Repeat("\x01\x02\x03", 4)));
  Write("images", "tga32", MakeTga(2, 1, 32, 2, "\x01\x02\x03\x04\x05\x06\x07\x08", "id"));
  Write("images", "tga8", MakeTga(3, 1, 8, 2, "\x01\x80\xff"));
  Write("images", "tga16", MakeTga(1, 2, 16, 2, "\x01\x02\x03\x04"));
  Write("images", "tga-rle", MakeTga(4, 1, 24, 10, B("\x82\x01\x02\x03\x00\x09\x08\x07"), ""));

  // Eight RGB pixels for 4 by 2; the grey seed takes the first 8 bytes as one byte per pixel.
  std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9,
                                    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Write("images", "jpeg-rgb", MakeJpeg(4, 2, 3, rgb));
  Write("images", "jpeg-grey", MakeJpeg(4, 2, 1, std::vector<unsigned char>(rgb.begin(), rgb.begin() + 8)));
  Write("images", "jpeg-progressive", MakeJpeg(4, 2, 3, rgb, true));
  // 4 by 2 pixels of 4 channels each, all 128.
  std::vector<unsigned char> cmyk(32, 128);
  Write("images", "jpeg-cmyk", MakeJpeg(4, 2, 4, cmyk));

  Write("images", "png-rgb", MakePng(4, 2, PNG_COLOR_TYPE_RGB, 8, rgb));
  std::vector<unsigned char> rgba(32);
  for (int i = 0; i < 32; i++) rgba[i] = (unsigned char)(i * 8);
  Write("images", "png-rgba", MakePng(4, 2, PNG_COLOR_TYPE_RGBA, 8, rgba));
  Write("images", "png-palette", MakePng(4, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1, 0, 1, 2, 1},
                                         {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}));
  Write("images", "png-grey1", MakePng(8, 2, PNG_COLOR_TYPE_GRAY, 1, {0xa5, 0x5a}));
  Write("images", "png-grey-alpha16", MakePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {1, 2, 3, 4}));
  Write("images", "png-rgb-trns", MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3}));
  Write("images", "png-interlaced", MakePng(4, 2, PNG_COLOR_TYPE_RGB, 8, rgb, {}, {}, true));
}

// ---- A tiny TrueType font: a square for digits and capitals, a triangle for
// small letters, nothing for the rest (the space has an advance only).

std::string Be16(unsigned v) { return std::string{char((v >> 8) & 255), char(v & 255)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xffff); }

// Builds a simple glyph of one closed contour: the bounding box comes from the points, the last
// point's index ends the contour, no instructions follow, and a flag of 1 marks an on-curve point
// whose coordinates are 16-bit deltas from the previous point. For the square, the x deltas are
// 50, 0, 500, 0 and the y deltas 0, 700, 0, -700 (written as 0xfd44); its 34 bytes are padded to
// 36 so the next glyph starts on a 4-byte boundary.
std::string Glyph(const std::vector<std::pair<int, int>>& points) {
  int x0 = 10000, y0 = 10000, x1 = -10000, y1 = -10000;
  for (auto p : points) {
    x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
    x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
  }
  std::string g = Be16(1) + Be16(x0 & 0xffff) + Be16(y0 & 0xffff) + Be16(x1 & 0xffff) + Be16(y1 & 0xffff);
  g += Be16(points.size() - 1) + Be16(0);
  g += std::string(points.size(), '\x01');  // on the curve, long coordinates
  int x = 0, y = 0;
  for (auto p : points) g += Be16((p.first - x) & 0xffff), x = p.first;
  for (auto p : points) g += Be16((p.second - y) & 0xffff), y = p.second;
  while (g.size() % 4) g += '\0';
  return g;
}

std::string Font() {
  // Glyph 0 is empty: it adds no bytes to glyf, so its two loca offsets are equal.
  std::vector<std::string> glyphs = {"", Glyph({{50, 0}, {50, 700}, {550, 700}, {550, 0}}),
                                     Glyph({{50, 0}, {300, 500}, {550, 0}})};
  int n = glyphs.size();
  std::string glyf, loca = Be32(0);
  // loca holds n + 1 four-byte offsets, each the glyf size after a glyph: 0, 0, 36 and 68 (the
  // triangle's 29 bytes padded to 32).
  for (const std::string& g : glyphs) glyf += g, loca += Be32(glyf.size());
  std::string head = Be32(0x10000) + Be32(0x10000) + Be32(0) + Be32(0x5F0F3CF5) + Be16(0) + Be16(1000) +
                     std::string(16, '\0') + Be16(0) + Be16(0xffff & -200) + Be16(600) + Be16(800) +
                     Be16(0) + Be16(8) + Be16(2) + Be16(1) + Be16(0);
  // The last field, n, gives every glyph its own full entry in hmtx.
  std::string hhea = Be32(0x10000) + Be16(800) + Be16(0xffff & -200) + Be16(0) + Be16(600) + Be16(0) +
                     Be16(0) + Be16(600) + Be16(1) + Be16(0) + Be16(0) + std::string(8, '\0') + Be16(0) +
                     Be16(n);
  std::string maxp = Be32(0x10000) + Be16(n) + Be16(8) + Be16(2) + std::string(22, '\0');
  maxp.replace(18, 2, Be16(1));  // maxZones
  std::string hmtx;
  // Each glyph advances 600 units with a left side bearing of 50.
  for (int i = 0; i < n; i++) hmtx += Be16(600) + Be16(50);
  // A format 6 subtable covering codes 32 to 126 (95 entries, 10 + 2 * 95 = 200 bytes); capitals
  // and digits map to the square, small letters to the triangle, and the rest, space included, to
  // the empty glyph 0.
  std::string map6 = Be16(6) + Be16(10 + 2 * 95) + Be16(0) + Be16(32) + Be16(95);
  for (int c = 32; c < 127; c++) map6 += Be16(isupper(c) || isdigit(c) ? 1 : islower(c) ? 2 : 0);
  // One encoding record, platform 3 encoding 1, whose subtable starts at offset 12, right after
  // the 4-byte header and the 8-byte record.
  std::string cmap = Be16(0) + Be16(1) + Be16(3) + Be16(1) + Be32(12) + map6;
  // A name table with no records.
  std::string name = Be16(0) + Be16(0) + Be16(6);
  std::string post = Be32(0x30000) + Be32(0) + Be16(0xffff & -100) + Be16(50) + std::string(20, '\0');
  // Listed in tag order, as the table directory is searched by tag.
  std::vector<std::pair<std::string, std::string>> tables = {
      {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
      {"loca", loca}, {"maxp", maxp}, {"name", name}, {"post", post}};
  // For nine tables, searchRange is 16 times the largest power of two not above 9 (8), so 128;
  // entrySelector is log2 of 8, so 3; and rangeShift is 9 * 16 - 128 = 16.
  std::string font = Be32(0x10000) + Be16(tables.size()) + Be16(128) + Be16(3) + Be16(tables.size() * 16 - 128);
  // Tables start after the 12-byte header and nine 16-byte directory entries, at 156.
  uint32_t offset = 12 + 16 * tables.size();
  std::string body;
  for (auto& t : tables) {
    while (t.second.size() % 4) t.second += '\0';
    font += t.first + Be32(0) + Be32(offset + body.size()) + Be32(t.second.size());
    body += t.second;
  }
  return font + body;
}

void Fonts() {
  std::string font = Font();
  // Two sizes, a style, the text, the font file.
  Write("fonts", "plain", B("\x10\x20\x00\x05") + "Ab 1x" + font);
  Write("fonts", "bold-italic", B("\x08\x30\x03\x03") + "zZ9" + font);
  // A second size byte of 0xfa (250) makes the target ask for kMaxFontPixelHeight itself; the
  // first size is 0.
  Write("fonts", "bound", B("\x00\xfa\x04\x02") + "Hi" + font);
}

void Sounds() {
  for (const TestFormat& f : kTestFormats) {
    std::string sine = MakeSine(f, 300, 0.5f, 1, 8000);
    // A format that yields no bytes gets no seed.
    if (sine.empty()) continue;
    std::string name = f.name;
    // Spaces in the format's name become dashes, so file names hold none.
    for (char& c : name)
      if (c == ' ') c = '-';
    Write("sounds", name, std::string(1, '\x10') + sine);
  }
  Write("sounds", "stereo-loop", std::string(1, '\x13') + MakeSine(kTestFormats[0], 200, 0.9f, 2, 11025));
  Write("sounds", "paused", std::string(1, '\x0c') + MakeSine(kWavFloat, 100, 1.0f, 1, 44100));
}

void Texts() {
  // The one byte that these texts put around each tag.
  const std::string T(1, '\1');
  const std::vector<std::pair<std::string, std::string>> fancy = {
      {"plain", "\x01Hello, world. A line that has to break somewhere near here."},
      {"styles", "\x41" + T + "B" + T + "bold " + T + "/B" + T + T + "I" + T + "italic " + T + "U" + T + "under" + T + "/U/I" + T},
      {"colour-size", "\x21" + T + "Cff0000" + T + "red " + T + "C00ff0080S2" + T + "big\nnext line"},
      {"justify", "\x01" + T + "J0" + T + "left\n" + T + "J1" + T + "right\n" + T + "J0.5" + T + "middle"},
      {"font-tag", "\x01" + T + "F1" + T + "no such font"},
      {"bad", "\x00" + T + "Q" + T + "unknown tag " + T},
      {"long-word", "\x01" + std::string(200, 'w') + " tail"},
  };
  for (const auto& f : fancy) Write("fancy_text", f.first, f.second);

  // B keeps the zero bytes that separate the argument lists below.
  const std::vector<std::pair<std::string, std::string>> flags = {
      {"settings", B("# a comment\nreport=false\n  fuzzname = spaced  \nfuzzcount=12\nfuzzscale=0.25\nnofuzzquiet\n")},
      {"args", B("\0--report\0--fuzz-name=x\0game\0--addr2line\0")},
      {"both", B("addr2line\0--noreport\0--fuzzcount=-3\0rest\0")},
      {"bad-line", B("report=maybe\n")},
      {"blocks", B("unit {\nname=first\nhp=10\nhp=11\n}\nother {\nflag\n}\n")},
      {"unknown", B("\0--nosuchflag\0")},
  };
  for (const auto& f : flags) Write("flags", f.first, f.second);

  const std::vector<std::pair<std::string, std::string>> lua = {
      {"continue", "for i = 1, 10 do if i % 2 == 0 then continue end local x = i * i end\n"
                   "local n = 0 while n < 5 do n = n + 1 if n == 3 then continue end end\n"
                   "repeat local k = n n = n - 1 if k > 2 then continue end until n <= 0"},
      {"coroutines", "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1)\n"
                     "  for i = 1, 3 do coroutine.yield(i) end return b end)\n"
                     "while coroutine.status(co) ~= 'dead' do coroutine.resume(co, 1) end\n"
                     "local w = coroutine.wrap(function() pcall(coroutine.yield, 7) error('x') end)\n"
                     "pcall(w) pcall(w)"},
      {"nested-errors", "local function deep(n) if n == 0 then error('bottom') end\n"
                        "  local co = coroutine.create(deep) local ok, e = coroutine.resume(co, n - 1)\n"
                        "  error(e, 0) end\npcall(deep, 5)"},
      {"tables", "local t = setmetatable({}, {__index = function(t, k) return k * 2 end})\n"
                 "local s = 0 for i = 1, 100 do s = s + t[i] end\n"
                 "local u = {} for k, v in pairs({a = 1, b = 2, 3}) do u[#u + 1] = tostring(k) .. v end\n"
                 "table.sort(u) local j = table.concat(u, ',')"},
      {"strings", "local s = string.rep('ab', 10) .. string.format('%5.2f %d %q', 1.5, 3, 'x')\n"
                  "for w in s:gmatch('%a+') do s = s:gsub(w, string.upper) end\n"
                  "local f = loadstring('return ' .. '1 + 2') local d = string.dump(f)"},
      {"endless", "while true do pcall(function() local t = {} for i = 1, 1000 do t[i] = i end end) end"},
      {"syntax-error", "local x = = 1 continue"},
  };
  for (const auto& f : lua) Write("dialect", f.first, f.second);
}

// Calls of every function index in turn (the target takes the index modulo
// the number of functions), with an enum name and small numbers, then
// tables, strings and nil.
void Gl() {
  // Twelve files of 48 calls cover function indexes 0 to 575 in turn, and file % 3 picks one of
  // three argument patterns for the whole file.
  for (int file = 0; file < 12; file++) {
    std::string calls;
    for (int i = 0; i < 48; i++) {
      int index = file * 48 + i;
      // Low byte, then high byte: the order in which the gl target reads a function index.
      calls += std::string{char(index & 255), char(index >> 8)};
      // Case 0, as the target reads it: count 2, then kind 5 with the enum index bytes 0x10 0x00,
      // then kind 1 with the number 5.
      switch (file % 3) {
        case 0: calls += B("\x02\x05\x10\x00\x01\x05"); break;  // an enum, a number
        case 1: calls += B("\x03\x01\x04\x08\x03\x01\x02\x03\x00"); break;  // numbers, a table, nil
        // The literal is split after \x03 because a hex escape takes every hex digit that follows,
        // so \x03abc would be one escape. Read as count 2, kind 7 with length 3 and "abc", then
        // kind 10 (0x0a) with two rows, each of kind 1 holding one number, 2. The 12 is the byte
        // count.
        default: calls += std::string("\x02\x07\x03" "abc\x0a\x02\x01\x02\x01\x02", 12); break;  // a string, nested tables
      }
    }
    Write("gl", "calls-" + std::to_string(file), calls);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output folder; otherwise the usage line and exit status 2.
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  Images();
  Fonts();
  Sounds();
  Texts();
  Gl();
  return 0;
}
