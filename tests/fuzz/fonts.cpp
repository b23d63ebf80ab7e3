// Fonts as a game's text reaches them: Font::Load from the file's bytes,
// then text renderers at a few sizes and styles (building each atlas: its
// packing, the bold widening, the italic shear) and the widths of a text.
//
// Input: two size bytes, a style byte, a text length byte and that many
// bytes of text, then the font file.
#include <memory>

#include "Vund/source/Font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  // Text sizes a game uses; now and then the bound, where atlases are largest.
  int sizes[2] = {in.Byte() % 48, 0};
  uint8_t big = in.Byte();
  sizes[1] = big >= 250 ? kMaxFontPixelHeight + big - 250 : big % 96;
  unsigned style = in.Byte() & (kFontBold | kFontItalic | kFontUnderline);
  std::string text = in.Bytes(in.Byte());
  std::string file = in.Rest();
  try {
    std::unique_ptr<Font> font(Font::Load(
        InputStream(new MemoryInputStreamController(file.data(), file.size(), false))));
    if (!font) return 0;
    const unsigned styles[] = {0, style};
    for (int s : sizes) {
      for (unsigned flags : styles) {
        TextRenderer* r = font->AddRef(s, flags);
        const FontBitmap* bitmap = r->GetBitmap();
        if (bitmap->width_ <= 0 || bitmap->height_ <= 0) Fault("an atlas of no size");
        int whole = r->GetTextWidth(text, true, true);
        int sum = 0;
        for (size_t i = 0; i < text.size(); i++)
          sum += r->GetCharWidth(text[i], i == 0, i + 1 == text.size());
        if (whole != sum) Fault("a text's width is not the sum of its characters' widths");
        font->GetAscent(bitmap);
        font->GetDescent(bitmap);
        for (char c : text) {
          float left, top, right, bottom;
          bitmap->GetTexCoords(c, &left, &top, &right, &bottom);
        }
        TextRenderer::FreeRef(r);
      }
    }
  } catch (const FuzzEnd& end) {
    Fault("the engine ended on a font: " + end.message);
  }
  return 0;
}
