/*
 * Holds a picture in a zero-filled buffer whose sides are rounded up to powers of two, and loads
 * one from BMP, GIF, JPEG, TGA or PNG streams. Load asks each format's sniffer in the order
 * Formats lists them and hands the stream to the first match's loader. The BMP, GIF and TGA
 * loaders here decode into a tight pixel array and pass it to the copying constructor, which fills
 * the padded buffer. SmoothTransparentColors recolours fully transparent pixels from their
 * neighbours, and AdjustedImage resamples and converts between 8, 16, 24 and 32 bits per pixel.
 */
#include "Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// ---- The picture ----

unsigned Image::NextPow2(unsigned n) {
  // Starts at 4, so no internal side is smaller than 4, and doubling stops at 2^31 instead of
  // overflowing. NextPow2(0) and NextPow2(3) give 4, NextPow2(5) gives 8, and NextPow2(1024) stays
  // 1024.
  unsigned result = 4;
  while (result < n && result < 0x80000000u) result *= 2;
  return result;
}

// Checks the memory the padded buffer would take, not the visible size: 100 by 50 at 32 bpp counts
// as 128 × 64 × 4 = 32768 bytes. Sides above 65536 are refused first, which keeps each rounded
// side at most 65536 and the product within int64_t.
bool Image::SizeAllowed(int64_t width, int64_t height, int bpp) {
  if (width < 0 || height < 0 || width > 65536 || height > 65536) return false;
  int64_t bytes = (int64_t)NextPow2(width) * NextPow2(height) * (bpp / 8);
  return bytes <= kMaxBytes;
}

// Callers check SizeAllowed first; here it is only asserted. The whole buffer starts at zero, so
// any padding that is not written later stays zero.
void Image::Allocate(int width, int height, int bpp) {
  bpp_ = bpp;
  ASSERT(bpp_ > 0 && bpp_ <= 32 && bpp%8 == 0);
  ASSERT(SizeAllowed(width, height, bpp));
  width_ = width;
  height_ = height;
  internal_width_ = NextPow2(width);
  internal_height_ = NextPow2(height);
  size_t bytes = (size_t)internal_width_ * internal_height_ * (bpp / 8);
  data_ = new unsigned char[bytes];
  memset(data_, 0, bytes);
}

Image::Image(int width, int height, int bpp) { Allocate(width, height, bpp); }

// pixels is a tight array of height rows, each width × bpp/8 bytes with no padding. Each row goes
// to its row of the buffer. An empty picture (width or height 0) copies nothing.
Image::Image(const unsigned char* pixels, int width, int height, int bpp) {
  Allocate(width, height, bpp);
  int bytes = bpp / 8;
  size_t row = (size_t)width * bytes;
  for (int y = 0; y < height && row > 0; y++) {
    unsigned char* out = GetPixel(0, y);
    memcpy(out, pixels + y * row, row);
    // One repeated column and row keep linear filtering off the zero border.
    if (internal_width_ > width && width > 0) memcpy(out + row, out + row - bytes, bytes);
  }
  // Copies the whole internal row, padding included, so the corner past both edges gets the
  // repeated value too.
  if (internal_height_ > height && height > 0)
    memcpy(GetPixel(0, height), GetPixel(0, height - 1), (size_t)internal_width_ * bytes);
}

Image::~Image() { delete[] data_; }

// Gives every fully transparent pixel (last byte 0) the 3×3 average of each colour channel,
// wrapping at the internal edges. It scans the whole padded buffer in row order and changes pixels
// in place, so neighbours above and to the left already hold their new values. At 16 bpp only the
// one grey channel is averaged.
void Image::SmoothTransparentColors() {
  ASSERT(bpp_ == 16 || bpp_ == 32);
  int bytes = bpp_ / 8;
  int w = internal_width_, h = internal_height_;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      unsigned char* p = GetPixel(x, y);
      if (p[bytes - 1] != 0) continue;
      for (int c = 0; c < bytes - 1; c++) {
        int sum = 0;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++)
            sum += GetPixel((x + dx + w) % w, (y + dy + h) % h)[c];
        // Nine samples, with wrapping: a pixel at x = 0 takes its left neighbours from column w −
        // 1.
        p[c] = (unsigned char)(sum / 9);
      }
    }
  }
}

// Nearest-neighbour resampling of the visible picture: output column x reads source column
// sw·x/width, so 10 source columns squeezed into 4 give columns 0, 2, 5 and 7. Each source pixel
// is first widened to RGBA: 8 bpp reads as white with that alpha, 16 bpp as grey plus alpha, and
// 24 bpp as opaque. It is then narrowed to the target depth, with 16 bpp taking the mean of r, g
// and b. The caller owns the returned image.
Image* Image::AdjustedImage(const Image* source, int width, int height, int bpp) {
  int out_bytes = bpp / 8;
  std::vector<unsigned char> out((size_t)std::max(width, 0) * std::max(height, 0) * out_bytes);
  int sw = source->width_, sh = source->height_;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const unsigned char* s = source->GetPixel((int)((int64_t)sw * x / width),
                                                (int)((int64_t)y * sh / height));
      int r, g, b, a;
      switch (source->bpp_) {
        case 8: r = g = b = 255; a = s[0]; break;
        case 16: r = g = b = s[0]; a = s[1]; break;
        case 24: r = s[0]; g = s[1]; b = s[2]; a = 255; break;
        default: r = s[0]; g = s[1]; b = s[2]; a = s[3]; break;
      }
      unsigned char* o = &out[((size_t)y * width + x) * out_bytes];
      switch (bpp) {
        case 8: o[0] = a; break;
        case 16: o[0] = (r + g + b) / 3; o[1] = a; break;
        case 24: o[0] = r; o[1] = g; o[2] = b; break;
        default: o[0] = r; o[1] = g; o[2] = b; o[3] = a; break;
      }
    }
  }
  // Built through the copying constructor, so the result gets the padded layout and repeated edge
  // of a loaded picture. With a 24-bit source every visible pixel is opaque, so the smoothing
  // below can change only padding beyond the repeated column and row.
  Image* result = new Image(out.data(), width, height, bpp);
  // An alpha-only result has no colour to smooth.
  if (source->bpp_ == 24 && (bpp == 16 || bpp == 32)) result->SmoothTransparentColors();
  return result;
}

// ---- Recognition ----

namespace {

// Asks LookAheadReadData for count bytes at offset 0 and succeeds only when all count arrive.
bool Peek(InputStream& in, int count, unsigned char* bytes) {
  return in.LookAheadReadData(0, 1, count, bytes) == count;
}

}  // namespace

bool Image::IsBmp(InputStream in) {
  unsigned char b[2];
  return Peek(in, 2, b) && b[0] == 'B' && b[1] == 'M';
}

bool Image::IsGif(InputStream in) {
  unsigned char b[6];
  return Peek(in, 6, b) && memcmp(b, "GIF", 3) == 0 &&
         (memcmp(b + 3, "87a", 3) == 0 || memcmp(b + 3, "89a", 3) == 0);
}

bool Image::IsJpg(InputStream in) {
  unsigned char b[3];
  return Peek(in, 3, b) && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// TGA has no magic number. This accepts a colour-map type of 0 and an image type of 2 or 10
// (uncompressed or run-length true-colour), which LoadTga reads as raw and as run-length data.
bool Image::IsTga(InputStream in) {
  unsigned char b[3];
  return Peek(in, 3, b) && b[1] == 0 && (b[2] == 2 || b[2] == 10);
}

// The first sniffer that matches wins, so a stream that passes two tests loads as the format
// listed earlier.
const ImageFormat* Image::Formats(size_t* count) {
  static const ImageFormat kFormats[] = {
      {"BMP", IsBmp, LoadBmp}, {"GIF", IsGif, LoadGif}, {"JPEG", IsJpg, LoadJpg},
      {"TGA", IsTga, LoadTga}, {"PNG", IsPng, LoadPng},
  };
  *count = sizeof(kFormats) / sizeof(kFormats[0]);
  return kFormats;
}

const ImageFormat* Image::FormatOf(InputStream in) {
  size_t count;
  const ImageFormat* formats = Formats(&count);
  for (size_t i = 0; i < count; i++)
    if (formats[i].sniff(in)) return &formats[i];
  return nullptr;
}

// Null for an invalid stream and for one that no sniffer recognises; otherwise whatever the chosen
// loader returns.
Image* Image::Load(InputStream in) {
  if (!in.IsValid()) return nullptr;
  const ImageFormat* format = FormatOf(in);
  return format ? format->load(in) : nullptr;
}

// Colour keying: the key's channels, taken as 0 to 1, are scaled to 0 to 255. A pixel whose summed
// channel differences come to at most tolerance turns transparent. Key (1, 0, 1) gives 255, 0,
// 255; a pixel 250, 5, 255 is 10 away and goes transparent with tolerance 10. The loaded picture
// must be 24-bit and is freed here; the caller owns the 32-bit copy.
Image* Image::Load(InputStream in, const Color& key, int tolerance) {
  std::unique_ptr<Image> result(Load(in));
  if (!result) return nullptr;
  ASSERT(result->GetBpp() == 24);
  Image* keyed = AdjustedImage(result.get(), result->width_, result->height_, 32);
  int kr = (int)(key.r * 255), kg = (int)(key.g * 255), kb = (int)(key.b * 255);
  for (int y = 0; y < keyed->height_; y++) {
    for (int x = 0; x < keyed->width_; x++) {
      unsigned char* p = keyed->GetPixel(x, y);
      int distance = abs(p[0] - kr) + abs(p[1] - kg) + abs(p[2] - kb);
      p[3] = distance <= tolerance ? 0 : 255;
    }
  }
  // Keyed pixels still hold the key colour; this replaces it with the 3×3 average of their
  // surroundings, padding included.
  keyed->SmoothTransparentColors();
  return keyed;
}

// ---- BMP ----

namespace {

// Little-endian readers, the byte order BMP and GIF use; each fails without touching *v when the
// stream ends short.
bool ReadU8(InputStream& in, unsigned* v) {
  unsigned char b;
  if (in.ReadData(1, 1, &b) != 1) return false;
  *v = b;
  return true;
}

bool ReadU16(InputStream& in, unsigned* v) {
  unsigned char b[2];
  if (in.ReadData(1, 2, b) != 2) return false;
  *v = b[0] | (b[1] << 8);
  return true;
}

bool ReadU32(InputStream& in, uint32_t* v) {
  unsigned char b[4];
  if (in.ReadData(1, 4, b) != 4) return false;
  *v = b[0] | (b[1] << 8) | (b[2] << 16) | ((uint32_t)b[3] << 24);
  return true;
}

// Moves forward by skipping and succeeds only when the stream ends up exactly at position.
bool SeekTo(InputStream& in, int64_t position) {
  return in.SkipAhead(position - in.GetPosition()) && in.GetPosition() == position;
}

// Returns the lowest set bit of a channel mask, used as the divisor that shifts the masked field
// down. For example, 0x3e0 gives 0x20, so (p & 0x3e0) / 0x20 is the 5-bit field 0 to 31. An empty
// mask gives 1, and that channel reads 0.
uint32_t LowestBit(uint32_t mask) { return mask == 0 ? 1 : (mask & (~mask + 1)); }

// Run-length pixels land here; anything outside the picture is dropped.
// Counting stops at the picture's edges, so no number of runs can overflow.
struct RleCursor {
  std::vector<unsigned char>* out;
  const unsigned char (*palette)[3];
  int width, height, x, y;
  // Once x passes the row's end or y drops below row 0, pixels are dropped until NextRow or the
  // end of the data.
  bool Full() const { return x >= width || y < 0; }
  void Put(unsigned index) {
    if (Full()) return;
    if (y < height) memcpy(&(*out)[((size_t)y * width + x) * 3], palette[index & 255], 3);
    x++;
  }
  void NextRow() {
    if (y >= 0) y--;
    x = 0;
  }
};

}  // namespace

// Reads the 14-byte file header (magic, then skips the size and reserved fields to reach the pixel
// offset). It then reads either the 12-byte core header with 16-bit sides or a longer header with
// 32-bit sides and a compression field. The result is a tight, top-down RGB array, or RGBA only
// for 32-bit files.
Image* Image::LoadBmp(InputStream in) {
  int64_t start = in.GetPosition();
  unsigned char magic[2];
  if (in.ReadData(1, 2, magic) != 2 || magic[0] != 'B' || magic[1] != 'M') return nullptr;
  uint32_t offset, header_size;
  if (!in.SkipAhead(8) || !ReadU32(in, &offset) || !ReadU32(in, &header_size)) return nullptr;
  int64_t width, height;
  unsigned depth;
  uint32_t compression = 0;
  if (header_size == 12) {
    unsigned w, h;
    if (!ReadU16(in, &w) || !ReadU16(in, &h) || !in.SkipAhead(2) || !ReadU16(in, &depth))
      return nullptr;
    width = w;
    height = h;
  } else {
    uint32_t w, h;
    if (!ReadU32(in, &w) || !ReadU32(in, &h) || !in.SkipAhead(2) || !ReadU16(in, &depth) ||
        !ReadU32(in, &compression) || !in.SkipAhead(20))
      return nullptr;
    width = w;  // unsigned: a huge value is refused below
    // A negative height marks top-down rows, which the check below refuses.
    height = (int32_t)h;
  }
  if (depth != 1 && depth != 4 && depth != 8 && depth != 15 && depth != 16 && depth != 24 &&
      depth != 32)
    return nullptr;
  if (width > 65536 || height < 0 || height > 65536) return nullptr;
  // Compression 1 and 2 are BMP's 8-bit and 4-bit run-length encodings.
  bool rle = compression == 1 || compression == 2;
  if (rle && depth > 8) return nullptr;  // no palette to run over
  int out_bpp = depth == 32 ? 32 : 24;
  int out_bytes = out_bpp / 8;
  if (!SizeAllowed(width, height, out_bpp)) return nullptr;

  uint32_t masks[4] = {0, 0, 0, 0};
  // Uncompressed pixel data that starts right after the header stores no masks. The defaults take
  // red from the highest byte, since BMP stores pixels blue first, and treat 16-bit pixels as
  // 5-5-5. Otherwise, for 15, 16 and 32 bits, four masks are read where the header's fixed fields
  // end, in red, green, blue, alpha order; output channel c uses masks[c].
  if (compression == 0 && offset == header_size + 14) {
    if (depth == 24 || depth == 32) {
      masks[0] = 0xff0000;
      masks[1] = 0xff00;
      masks[2] = 0xff;
      if (depth == 32) masks[3] = 0xff000000;
    } else if (depth == 15 || depth == 16) {
      masks[0] = 0x7c00;
      masks[1] = 0x3e0;
      masks[2] = 0x1f;
    }
  } else if (depth == 15 || depth == 16 || depth == 32) {
    for (uint32_t& m : masks)
      if (!ReadU32(in, &m)) return nullptr;
  }
  uint32_t divisors[4];
  for (int i = 0; i < 4; i++) divisors[i] = LowestBit(masks[i]);

  // Always 256 entries, so any index byte stays inside whatever the depth.
  unsigned char palette[256][3];
  memset(palette, 0, sizeof(palette));
  // The palette sits right after the header. Entries are 3 bytes (blue, green, red) with the core
  // header and 4 bytes otherwise, and 1 << depth entries are read, so 16 for a 4-bit file.
  if (depth <= 8) {
    if (!SeekTo(in, start + 14 + (int64_t)header_size)) return nullptr;
    int entry = header_size == 12 ? 3 : 4;
    for (int i = 0; i < (1 << depth); i++) {
      unsigned char e[4];
      if (in.ReadData(1, entry, e) != entry) return nullptr;
      palette[i][0] = e[2];
      palette[i][1] = e[1];
      palette[i][2] = e[0];
    }
  }

  if (!SeekTo(in, start + (int64_t)offset)) return nullptr;
  int w = (int)width, h = (int)height;
  std::vector<unsigned char> out((size_t)w * h * out_bytes, 0);

  if (rle) {
    // y starts at h − 1 because the file's first row is the picture's bottom.
    RleCursor cursor{&out, palette, w, h, 0, h - 1};
    for (;;) {
      unsigned count, value;
      if (!ReadU8(in, &count) || !ReadU8(in, &value)) return nullptr;
      // A count above 0 is an encoded run. At 8 bits it repeats value; at 4 bits it alternates
      // value's high and low nibbles, so count 5 with value 0x12 gives 1, 2, 1, 2, 1.
      if (count > 0) {
        for (unsigned i = 0; i < count && !cursor.Full(); i++)
          cursor.Put(compression == 1 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
        continue;
      }
      // Count 0 starts an escape: 0 ends the row, 1 ends the picture, and 2 moves the cursor right
      // and up by the next two bytes. Any larger value starts an absolute run of that many pixels.
      if (value == 0) {
        cursor.NextRow();
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        unsigned dx, dy;
        if (!ReadU8(in, &dx) || !ReadU8(in, &dy)) return nullptr;
        cursor.x += dx;
        cursor.y -= dy;
        // Unlike a run, which is clipped, a delta that lands past the edge fails the whole load.
        if (cursor.x >= w || cursor.y < 0) return nullptr;
      } else {
        unsigned run = value;
        // Absolute data is padded to an even byte count: 3 pixels at 4 bits take 2 bytes, while 5
        // pixels at 8 bits take 5 bytes plus one skipped.
        unsigned bytes = compression == 1 ? run : (run + 1) / 2;
        unsigned char data[256];
        if (in.ReadData(1, bytes, data) != (int)bytes) return nullptr;
        for (unsigned i = 0; i < run && !cursor.Full(); i++)
          cursor.Put(compression == 1 ? data[i]
                                      : (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 15));
        if (bytes % 2 == 1 && !in.SkipAhead(1)) return nullptr;
      }
    }
  } else {
    // 15-bit pixels take 2 bytes. Rows are padded to 4 bytes: 3 pixels at 24 bits are 9 bytes read
    // as 12, and 5 pixels at 4 bits are 3 bytes read as 4.
    int pixel_bytes = depth == 15 ? 2 : depth / 8;
    int64_t row_bytes = depth >= 15 ? (int64_t)w * pixel_bytes : ((int64_t)w * depth + 7) / 8;
    int64_t padded = (row_bytes + 3) & ~int64_t(3);
    // Three spare zero bytes: the 32-bit word at a row's last pixel stays inside.
    std::vector<unsigned char> row(padded + 3, 0);
    for (int r = 0; r < h; r++) {
      if (in.ReadData(1, (int)padded, row.data()) != padded) return nullptr;
      // File row r lands in buffer row h − 1 − r, which turns the picture top-down.
      unsigned char* o = out.data() + (size_t)(h - 1 - r) * w * out_bytes;
      for (int x = 0; x < w; x++, o += out_bytes) {
        if (depth >= 15) {
          const unsigned char* b = &row[(size_t)x * pixel_bytes];
          // Four bytes are read whatever the depth; the masks pick out the bits that belong to
          // this pixel.
          uint32_t p = b[0] | (b[1] << 8) | (b[2] << 16) | ((uint32_t)b[3] << 24);
          for (int c = 0; c < out_bytes; c++) o[c] = (unsigned char)((p & masks[c]) / divisors[c]);
        } else {
          // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 0 shifts by 4 and x =
          // 1 by 0; at 1 bit, x = 3 shifts by 4.
          int per_byte = 8 / depth;
          unsigned byte = row[x / per_byte];
          int shift = 8 - depth * (x % per_byte + 1);
          memcpy(o, palette[(byte >> shift) & ((1 << depth) - 1)], 3);
        }
      }
    }
  }
  return new Image(out.data(), w, h, out_bpp);
}

// ---- GIF ----

namespace {

// Codes arrive least significant bit first from a chain of sub-blocks.
class GifBits {
 public:
  explicit GifBits(InputStream& in) : in_(in) {}
  // Fills bits_ a byte at a time until width bits are there, starting a new sub-block when one
  // runs out. A zero-length block, which ends the chain, fails the read. For example, bytes 0x8C
  // then 0x2D read at width 3 give 4, then 1, then 6.
  bool Read(int width, unsigned* code) {
    while (count_ < width) {
      if (pos_ == len_) {
        unsigned size;
        if (!ReadU8(in_, &size) || size == 0) return false;
        if (in_.ReadData(1, size, block_) != (int)size) return false;
        pos_ = 0;
        len_ = size;
      }
      bits_ |= (uint32_t)block_[pos_++] << count_;
      count_ += 8;
    }
    *code = bits_ & ((1u << width) - 1);
    bits_ >>= width;
    count_ -= width;
    return true;
  }

 private:
  InputStream& in_;
  unsigned char block_[255];
  unsigned pos_ = 0, len_ = 0;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// Writes decoded indexes in row order, following the interlace passes.
struct GifWriter {
  std::vector<unsigned char>* out;
  const unsigned char* palette;
  int transparent, width, height;
  bool interlaced;
  int x, row, pass;
  int64_t left;
  // Copies the palette colour into an RGBA pixel, with alpha 0 for the transparent index, and
  // counts left down. Interlaced rows come in four passes that start at rows 0, 4, 2, 1 and step
  // by 8, 8, 4, 2; for height 5 the order is 0, 4, 2, 1, 3. An index above 255 fails.
  bool Put(unsigned index) {
    if (index > 255) return false;
    unsigned char* p = &(*out)[((size_t)row * width + x) * 4];
    memcpy(p, palette + index * 3, 3);
    p[3] = (int)index == transparent ? 0 : 255;
    --left;
    if (++x == width) {
      x = 0;
      if (!interlaced) {
        row++;
      } else {
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        row += kStep[pass];
        while (row >= height && pass < 3) row = kStart[++pass];
      }
    }
    return true;
  }
};

}  // namespace

// Reads the screen descriptor and global colour table, then skips extensions, keeping a
// graphic-control block's transparent index. It decodes the first image's LZW data into RGBA at
// that image's own size and smooths its transparent colours. Any other block before an image, the
// trailer included, fails the load.
Image* Image::LoadGif(InputStream in) {
  unsigned char palette[768];
  memset(palette, 0, sizeof(palette));
  unsigned char header[6];
  if (in.ReadData(1, 6, header) != 6 || memcmp(header, "GIF", 3) != 0) return nullptr;
  unsigned flags, background;
  if (!in.SkipAhead(4) || !ReadU8(in, &flags) || !ReadU8(in, &background) || !in.SkipAhead(1))
    return nullptr;
  int transparent = background;
  if (flags & 0x80) {
    // The table holds 2^(n+1) colours of 3 bytes each, so n = 7 gives 768 bytes, the whole
    // palette.
    int size = 3 << ((flags & 7) + 1);
    if (in.ReadData(1, size, palette) != size) return nullptr;
  }
  unsigned width, height, code_size;
  bool interlaced;
  for (;;) {
    unsigned kind;
    if (!ReadU8(in, &kind)) return nullptr;
    if (kind == 0x21) {
      unsigned label;
      if (!ReadU8(in, &label)) return nullptr;
      if (label == 0xF9) {
        unsigned size;
        unsigned char block[256];
        if (!ReadU8(in, &size) || in.ReadData(1, size, block) != (int)size) return nullptr;
        // The transparent index is the block's fourth byte: only if it has one.
        if (size >= 4 && (block[0] & 1)) transparent = block[3];
      }
      for (;;) {
        unsigned size;
        if (!ReadU8(in, &size)) return nullptr;
        if (size == 0) break;
        if (!in.SkipAhead(size)) return nullptr;
      }
    } else if (kind == 0x2C) {
      unsigned image_flags;
      if (!in.SkipAhead(4) || !ReadU16(in, &width) || !ReadU16(in, &height) ||
          !ReadU8(in, &image_flags))
        return nullptr;
      if (image_flags & 0x80) {
        // A local table overwrites the global one in place.
        int size = 3 << ((image_flags & 7) + 1);
        if (in.ReadData(1, size, palette) != size) return nullptr;
      }
      interlaced = (image_flags & 0x40) != 0;
      // Below 2 the format defines no codes (even two colours use 2).
      if (!ReadU8(in, &code_size) || code_size < 2 || code_size > 12) return nullptr;
      break;
    } else {
      return nullptr;
    }
  }
  if (!SizeAllowed(width, height, 32)) return nullptr;
  std::vector<unsigned char> out((size_t)width * height * 4, 0);
  GifWriter writer{&out, palette, transparent, (int)width, (int)height, interlaced,
                   0, 0, 0, (int64_t)width * height};

  // Codes below clear are single indexes, clear resets the table and end stops decoding. New
  // strings start at clear + 2, with codes one bit wider than the minimum. A minimum of 2 gives
  // clear 4, end 5, first free code 6 and 3-bit codes, widening to 4 bits when next reaches 8.
  const unsigned clear = 1u << code_size, end = clear + 1;
  // Roots can reach 4095 with a 12-bit minimum size; such indexes fail as pixels.
  std::vector<uint16_t> prefix(4096), suffix(4096), first(4096), stack(4097);
  for (unsigned i = 0; i < clear && i < 4096; i++) suffix[i] = first[i] = (uint16_t)i;
  unsigned next = clear + 2, bits = code_size + 1;
  int prev = -1;  // -1: the next code follows a clear
  GifBits reader(in);
  // Decoding stops once every pixel is written, so an end code after the last pixel is never read;
  // an end code before that fails.
  while (writer.left > 0) {
    unsigned code;
    if (!reader.Read(bits, &code)) return nullptr;
    if (code == clear) {
      next = clear + 2;
      bits = code_size + 1;
      prev = -1;
      continue;
    }
    if (code == end) return nullptr;
    if (prev < 0) {
      // A first code outside the roots has no string behind it.
      if (code >= clear || !writer.Put(code)) return nullptr;
      prev = code;
      continue;
    }
    // Beyond the next free code there is no string either: corrupt data. Past
    // the 4096 entries (a 12-bit minimum size) no string can be stored.
    if (code > next || code >= 4096) return nullptr;
    // Each entry stores its prefix code, its last index and its string's first index. The walk
    // below therefore pushes indexes last first, and they are popped in order.
    int depth = 0;
    unsigned c = code;
    if (code == next) {  // the previous string plus its own first character
      stack[depth++] = first[prev];
      c = prev;
    }
    // Every entry grows from an older code, so this walk ends within 4096 steps.
    while (c >= clear) {
      stack[depth++] = suffix[c];
      c = prefix[c];
    }
    stack[depth++] = (uint16_t)c;
    while (depth > 0 && writer.left > 0)
      if (!writer.Put(stack[--depth])) return nullptr;
    // The new entry is the previous string plus this string's first index (c after the walk).
    // Until the next clear, the table stops growing at 4096 entries and the code width stops at 12
    // bits.
    if (next < 4096) {
      prefix[next] = prev;
      suffix[next] = c;
      first[next] = first[prev];
      next++;
      if (next == (1u << bits) && bits < 12) bits++;
    }
    prev = code;
  }
  Image* image = new Image(out.data(), width, height, 32);
  image->SmoothTransparentColors();
  return image;
}

// ---- TGA ----

namespace {

// Applies to a TGA's depth the same rule that Allocate asserts.
void CheckDepth(int bpp) {
  int bpp_ = bpp;
  ASSERT(bpp_ > 0 && bpp_ <= 32 && bpp%8 == 0);
}

}  // namespace

// Reads the 18-byte header field by field: ID length, colour-map type, image type, skipped
// colour-map and origin fields, sides, depth and descriptor. It then skips the ID and reads width
// × height pixels of depth / 8 bytes each, as raw data or, for type 10, as run-length packets.
// Rows keep the file's order, and true-colour pixels arrive blue first and are swapped to RGB at
// the end.
Image* Image::LoadTga(InputStream in) {
  int id_length = (unsigned char)in.ReadChar();
  in.ReadChar();
  int type = (unsigned char)in.ReadChar();
  for (int i = 0; i < 9; i++) in.ReadChar();
  int width = in.ReadShort();
  int height = in.ReadShort();
  int depth = (unsigned char)in.ReadChar();
  in.ReadChar();
  if (width < 0 || height < 0) return nullptr;
  CheckDepth(depth);
  int bytes = depth / 8;
  if (!SizeAllowed(width, height, depth)) return nullptr;
  if (!in.SkipAhead(id_length)) return nullptr;
  int64_t total = (int64_t)width * height;
  std::vector<unsigned char> out(total * bytes);
  if (type == 10) {
    int64_t filled = 0;
    unsigned char pixel[4];
    while (filled < total) {
      int packet = (unsigned char)in.ReadChar();
      // The low 7 bits hold the count less one: packet 0x83 repeats the next pixel 4 times, and
      // packet 0x02 is followed by 3 literal pixels.
      int64_t run = (packet & 0x7f) + 1;
      if (packet & 0x80) {
        for (int c = 0; c < bytes; c++) pixel[c] = in.ReadChar();
        // Runs that reach past the picture are clipped to it.
        for (int64_t i = 0; i < run && filled < total; i++, filled++)
          memcpy(&out[filled * bytes], pixel, bytes);
      } else {
        for (int64_t i = 0; i < run && filled < total; i++, filled++)
          for (int c = 0; c < bytes; c++) out[filled * bytes + c] = in.ReadChar();
      }
    }
  } else if (total > 0 && in.ReadData(bytes, total, out.data()) != total) {
    return nullptr;
  }
  // Swaps bytes 0 and 2 of each pixel; 8- and 16-bit pixels stay as read.
  if (bytes == 3 || bytes == 4)
    for (int64_t i = 0; i < total; i++) std::swap(out[i * bytes], out[i * bytes + 2]);
  return new Image(out.data(), width, height, depth);
}
