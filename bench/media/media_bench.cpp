// Figures for the image loaders and text measuring; no display needed.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "Vund/source/Font.h"
#include "Vund/source/Image.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_font.h"

namespace {

// Times `runs` back-to-back calls of f on a monotonic clock and prints the mean per call, so
// anything f allocates and frees counts.
void Measure(const char* what, int runs, const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; i++) f();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
  printf("%-28s %9.3f ms per run (%d runs)\n", what, ms / runs, runs);
}

void Decode(const char* what, const std::string& file) {
  // The unique_ptr frees each decoded image inside the timed call, so freeing is part of every
  // run's time.
  Measure(what, 20, [&] { std::unique_ptr<Image>(Image::Load(MemoryStream(file))); });
}

}  // namespace

int main() {
  const int w = 512, h = 512;
  std::vector<unsigned char> rgb(w * h * 3);
  for (size_t i = 0; i < rgb.size(); i++) rgb[i] = (unsigned char)((i * 7) ^ (i >> 9));
  std::string bmp_rows;
  // Rows are copied in order from y = 0, 1536 bytes each, into one string shared by the BMP and
  // TGA cases.
  for (int y = 0; y < h; y++) bmp_rows.append((const char*)&rgb[y * w * 3], w * 3);
  Decode("BMP 24-bit 512x512", MakeBmp(w, h, 24, "", bmp_rows));
  Decode("TGA 24-bit 512x512", MakeTga(w, h, 24, 2, bmp_rows));
  GifSpec gif{w, h, {}};
  gif.palette_bits = 8;
  gif.min_code_size = 8;
  // Runs of three equal indexes, shifted by one each row; e.g. i = 512 (row 1) gives 170 + 1 =
  // 171.
  for (int i = 0; i < w * h; i++) gif.indexes.push_back((i / 3 + i / w) % 256);
  Decode("GIF 512x512", MakeGif(gif));
  Decode("JPEG 512x512", MakeJpeg(w, h, 3, rgb));
  Decode("PNG RGB 512x512", MakePng(w, h, PNG_COLOR_TYPE_RGB, 8, rgb));

  std::unique_ptr<Font> font(
      Font::Load(InputStream(kFontFile)));
  if (!font) return 1;
  // Each run builds the size-24 renderer and frees it, so every run pays for the atlas.
  Measure("atlas for size 24", 10, [&] { TextRenderer::FreeRef(font->AddRef(24, 0)); });
  TextRenderer* r = font->AddRef(24, 0);
  std::string text(1000, 'x');
  // Cycles through the 95 printable characters, 32 to 126.
  for (size_t i = 0; i < text.size(); i++) text[i] = char(32 + i % 95);
  // Volatile, so the width calls are not dropped as unused.
  volatile int sink = 0;
  Measure("width of 1000 characters", 1000, [&] { sink += r->GetTextWidth(text, true, true); });
  TextRenderer::FreeRef(r);
  return 0;
}
