// Pictures as a game's Texture() reaches them: Image::Load over a memory
// stream (the format found by content), the conversions the texture upload
// makes, and the colour-keyed load.
//
// The loaders end the program on purpose for a PNG that libpng rejects, a
// truncated TGA header or run-length packet, a TGA depth the picture class
// refuses, and a colour-keyed picture that is not 24-bit. Those ends are run,
// not filtered out beforehand: each is caught, checked to be the end the
// loader decides for that input (format, depth byte, the message's kind) and
// counted; any other end is a fault.
//
// A few header bytes can ask for a picture of hundreds of megabytes, which
// the loaders allocate, clear and smooth (minutes with the fuzzer's
// instrumentation). Inputs whose header asks for more than 4096 pixels but
// not more than the picture class allows are left out; larger ones still run
// into the loaders' size refusal.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Vund/source/Image.h"
#include "fuzz_support.h"

namespace {

InputStream Memory(const uint8_t* data, size_t size) {
  return InputStream(new MemoryInputStreamController(data, size, false));
}

bool Is(const ImageFormat* format, const char* name) {
  return format != nullptr && strcmp(format->name, name) == 0;
}

unsigned Le16At(const uint8_t* d, size_t size, size_t at) {
  return at + 2 <= size ? d[at] | (d[at + 1] << 8) : 0;
}
uint32_t Le32At(const uint8_t* d, size_t size, size_t at) {
  return at + 4 <= size ? Le16At(d, size, at) | (uint32_t(Le16At(d, size, at + 2)) << 16) : 0;
}
unsigned Be16At(const uint8_t* d, size_t size, size_t at) {
  return at + 2 <= size ? (d[at] << 8) | d[at + 1] : 0;
}
uint32_t Be32At(const uint8_t* d, size_t size, size_t at) {
  return at + 4 <= size ? (uint32_t(Be16At(d, size, at)) << 16) | Be16At(d, size, at + 2) : 0;
}

int64_t Pixels(int64_t width, int64_t height) {
  // Beyond any side a loader takes: the product stays far inside int64_t.
  return std::min<int64_t>(width, 1 << 20) * std::min<int64_t>(height, 1 << 20);
}

// The picture size each format's header asks for, where it can be told
// without decoding; one row for each of the loaders' formats.
int64_t BmpPixels(const uint8_t* d, size_t size) {
  if (Le32At(d, size, 14) == 12) return Pixels(Le16At(d, size, 18), Le16At(d, size, 20));
  return Pixels(Le32At(d, size, 18), std::abs(int64_t(int32_t(Le32At(d, size, 22)))));
}
int64_t TgaPixels(const uint8_t* d, size_t size) {
  return Pixels(Le16At(d, size, 12), Le16At(d, size, 14));
}
int64_t PngPixels(const uint8_t* d, size_t size) {
  return Pixels(Be32At(d, size, 16), Be32At(d, size, 20));
}
int64_t GifPixels(const uint8_t* d, size_t size) {
  size_t at = 13;
  if (size > 10 && (d[10] & 0x80)) at += 3 << ((d[10] & 7) + 1);
  while (at < size && d[at] == 0x21) {
    at += 2;
    while (at < size && d[at] != 0) at += 1 + d[at];
    at++;
  }
  if (at < size && d[at] == 0x2C) return Pixels(Le16At(d, size, at + 5), Le16At(d, size, at + 7));
  return 0;
}
int64_t JpegPixels(const uint8_t* d, size_t size) {
  // The largest frame header: the decoder takes a later one over the first.
  int64_t largest = 0;
  for (size_t at = 2; at + 9 <= size; at++)
    if (d[at] == 0xFF && d[at + 1] >= 0xC0 && d[at + 1] <= 0xCF && d[at + 1] != 0xC4 &&
        d[at + 1] != 0xC8 && d[at + 1] != 0xCC)
      largest = std::max(largest, Pixels(Be16At(d, size, at + 5), Be16At(d, size, at + 7)));
  return largest;
}

const struct {
  const char* format;
  int64_t (*pixels)(const uint8_t* d, size_t size);
} kDeclaredPixels[] = {
    {"BMP", BmpPixels}, {"GIF", GifPixels}, {"JPEG", JpegPixels},
    {"TGA", TgaPixels}, {"PNG", PngPixels},
};

int64_t DeclaredPixels(const ImageFormat* format, const uint8_t* d, size_t size) {
  if (format == nullptr) return 0;
  for (const auto& row : kDeclaredPixels)
    if (Is(format, row.format)) return row.pixels(d, size);
  return 0;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Whether the end met while loading is one the loader reaches on purpose.
void CheckLoadEnd(const FuzzEnd& end, const ImageFormat* format, const uint8_t* data, size_t size) {
  const std::string& m = end.message;
  if (Is(format, "PNG") && Contains(m, "ImageJpegPng.cpp")) return CountEnd("PNG rejected");
  if (Is(format, "TGA")) {
    if (Contains(m, "Error reading char value") || Contains(m, "Error reading short value"))
      return CountEnd(size < 18 ? "TGA header truncated" : "TGA data truncated");
    int depth = size > 16 ? data[16] : -1;
    if (depth >= 0 && (depth == 0 || depth > 32 || depth % 8 != 0) &&
        Contains(m, "bpp%8 == 0"))
      return CountEnd("TGA depth refused");
  }
  Fault("unexpected end while loading: " + m);
}

void Convert(const Image& image, ByteReader* params) {
  int w = image.GetWidth(), h = image.GetHeight();
  // Upload sizes as the texture code picks them, and a few odd ones; kept
  // small so that a huge picture costs no more than its own decoding.
  const int sizes[][2] = {{w, h}, {1, 1}, {int(params->Byte() % 64) + 1, int(params->Byte() % 64) + 1}};
  const int depths[] = {8, 16, 24, 32};
  for (const auto& s : sizes) {
    if (int64_t(s[0]) * s[1] > (1 << 12)) continue;
    for (int bpp : depths) {
      std::unique_ptr<Image> adjusted(Image::AdjustedImage(&image, s[0], s[1], bpp));
      if (adjusted->GetWidth() != s[0] || adjusted->GetHeight() != s[1] ||
          adjusted->GetBpp() != bpp)
        Fault("AdjustedImage gave the wrong layout");
      if (bpp == 16 || bpp == 32) adjusted->SmoothTransparentColors();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  // A format without a size reader would run its huge pictures unbounded.
  size_t count;
  const ImageFormat* formats = Image::Formats(&count);
  for (size_t i = 0; i < count; i++) {
    bool read = false;
    for (const auto& row : kDeclaredPixels) read = read || Is(&formats[i], row.format);
    if (!read) Fault(std::string("no declared-size reader for the format ") + formats[i].name);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ImageFormat* format = Image::FormatOf(Memory(data, size));
  int64_t declared = DeclaredPixels(format, data, size);
  if (declared > (1 << 12) && declared <= Image::kMaxBytes) {
    CountEnd("large picture left out");
    return 0;
  }
  std::unique_ptr<Image> image;
  try {
    image.reset(Image::Load(Memory(data, size)));
  } catch (const FuzzEnd& end) {
    CheckLoadEnd(end, format, data, size);
    return 0;
  }
  if (!image) return 0;
  if (format == nullptr) Fault("a picture from data of no known format");
  int bpp = image->GetBpp();
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Fault("a picture of a depth no loader makes");
  // The conversion parameters come from the input's last bytes, which most
  // formats ignore.
  ByteReader params(data + (size > 4 ? size - 4 : 0), size > 4 ? 4 : size);
  Convert(*image, &params);
  if (bpp == 16 || bpp == 32) image->SmoothTransparentColors();

  // The colour key: the first pixel's colour, so that some pixels match.
  const unsigned char* p = image->GetPixel(0, 0);
  Color key(p[0] / 255.0f, (bpp >= 24 ? p[1] : p[0]) / 255.0f, (bpp >= 24 ? p[2] : p[0]) / 255.0f);
  int tolerance = params.Byte() % 100;
  try {
    std::unique_ptr<Image> keyed(Image::Load(Memory(data, size), key, tolerance));
    if (bpp != 24) Fault("a colour-keyed load of a picture that is not 24-bit went on");
    if (!keyed || keyed->GetBpp() != 32 || keyed->GetWidth() != image->GetWidth() ||
        keyed->GetHeight() != image->GetHeight())
      Fault("the colour-keyed picture is not the picture with alpha");
  } catch (const FuzzEnd& end) {
    if (bpp != 24 && end.message.find("GetBpp() == 24") != std::string::npos)
      CountEnd("colour key on a picture that is not 24-bit");
    else
      Fault("unexpected end in the colour-keyed load: " + end.message);
  }
  return 0;
}
