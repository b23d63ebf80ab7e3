/*
 * Builds small image files in memory so loader tests can feed exact headers and pixel layouts.
 * BMP, GIF and TGA files are put together by hand from little-endian fields made by Le16 and Le32.
 * GIF pixels first go through a local LZW encoder, which packs its codes with BitWriter. JPEG and
 * PNG files come from the libjpeg and libpng writers aimed at memory. MemoryStream wraps any of
 * the results as an InputStream for the loaders.
 */
#include "image_fixtures.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <map>

// Keeps the low 16 bits, low byte first: 0x1234 gives the bytes 0x34, 0x12; Le32 joins two such
// halves, so 0x01020304 gives 04 03 02 01.
std::string Le16(unsigned v) { return std::string{char(v & 255), char((v >> 8) & 255)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xffff) + Le16(v >> 16); }

InputStream MemoryStream(const std::string& bytes) {
  // Allocates one byte more than the data, so even an empty string gets a block to hand over.
  void* copy = malloc(bytes.size() + 1);
  memcpy(copy, bytes.data(), bytes.size());
  return InputStream(new MemoryInputStreamController(copy, bytes.size(), true));
}

std::string MakeBmp(int width, int height, int depth, const std::string& palette,
                    const std::string& data, uint32_t compression, const std::string& masks,
                    int header) {
  // A header of 12 gives the core layout, with 16-bit sizes and no compression field. Any other
  // value gives the 40-byte layout: 32-bit sizes, planes, depth and compression, then 20 zero
  // bytes (4+4+2+2+4+20 plus the 4-byte size field is 40).
  std::string info;
  if (header == 12)
    info = Le16(width) + Le16(height) + Le16(1) + Le16(depth);
  else
    info = Le32(width) + Le32(height) + Le16(1) + Le16(depth) + Le32(compression) +
           std::string(20, '\0');
  // Pixel data start after the 14-byte file header, the info header, the masks and the palette.
  // For example, a 40-byte header, no masks and a two-entry palette of 8 bytes give 14+40+8 = 62.
  uint32_t offset = 14 + header + masks.size() + palette.size();
  return "BM" + Le32(offset + data.size()) + Le32(0) + Le32(offset) + Le32(header) + info +
         masks + palette + data;
}

// Colours follow from the index alone, so tests can recompute what a loader should produce; i = 2
// gives 84, 122, 245.
void GifColor(int i, unsigned char rgb[3]) {
  rgb[0] = (unsigned char)(i * 37 + 10);
  rgb[1] = (unsigned char)(i * 11 + 100);
  rgb[2] = (unsigned char)(255 - i * 5);
}

namespace {

// Packs codes least significant bit first, as GIF stores them. Each code is ORed in above the bits
// already pending, and whole bytes leave from the bottom. Put(4,3) then Put(5,3) leaves bits = 4 |
// 5<<3 = 44 with count 6 and no byte written yet.
struct BitWriter {
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  void Put(unsigned code, int width) {
    bits |= code << count;
    count += width;
    while (count >= 8) {
      bytes += char(bits & 255);
      bits >>= 8;
      count -= 8;
    }
  }
  void Flush() {
    // The last partial byte goes out with its unused high bits zero.
    if (count > 0) bytes += char(bits & 255);
    bits = count = 0;
  }
};

// A plain GIF LZW encoder (prefix code, then one character).
std::string Lzw(const std::vector<unsigned char>& in, int min_size, bool clear_when_full) {
  // The end code is clear+1 and the first free code is clear+2, and codes start one bit wider than
  // min_size. With min_size 2 that makes clear 4, end 5, first entry 6 and a width of 3.
  const unsigned clear = 1u << min_size;
  BitWriter out;
  std::map<std::pair<int, int>, unsigned> table;
  unsigned next = clear + 2;
  int width = min_size + 1;
  out.Put(clear, width);
  // -1 means no string has been started yet.
  int prefix = -1;
  for (unsigned char c : in) {
    if (prefix < 0) {
      prefix = c;
      continue;
    }
    // A known (prefix, byte) pair extends the current string instead of emitting anything.
    auto found = table.find({prefix, c});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    out.Put(prefix, width);
    if (next < 4096) {
      // With min_size 2, adding code 8 makes next 9, so the codes after it go out 4 bits wide.
      table[{prefix, c}] = next++;
      // The decoder adds this entry one code later: widen when it will.
      if (next == (1u << width) + 1 && width < 12) width++;
    } else if (clear_when_full) {
      out.Put(clear, width);
      table.clear();
      next = clear + 2;
      width = min_size + 1;
    }
    prefix = c;
  }
  // Empty input writes only the clear and end codes.
  if (prefix >= 0) out.Put(prefix, width);
  out.Put(clear + 1, width);
  out.Flush();
  return out.bytes;
}

}  // namespace

std::string MakeGif(const GifSpec& s) {
  std::string g = "GIF89a" + Le16(s.width) + Le16(s.height);
  // Flag 0x80 says a global colour table follows, and its size field is palette_bits-1: 2 bits
  // give 0x81 and 4 entries.
  g += char(0x80 | (s.palette_bits - 1));
  g += char(s.background);
  g += '\0';
  for (int i = 0; i < (1 << s.palette_bits); i++) {
    unsigned char rgb[3];
    GifColor(i, rgb);
    g.append(reinterpret_cast<char*>(rgb), 3);
  }
  if (s.transparent >= 0)
    g += std::string("\x21\xF9\x04\x01\x00\x00", 6) + char(s.transparent) + '\0';
  g += '\x2C' + Le16(0) + Le16(0) + Le16(s.width) + Le16(s.height);
  // 0x40 is the interlace flag; no local colour table is declared.
  g += char(s.interlaced ? 0x40 : 0);
  g += char(s.min_code_size);
  // The file stores rows in pass order when interlaced.
  std::vector<unsigned char> order;
  if (!s.interlaced) {
    order = s.indexes;
  } else {
    // indexes must hold width*height entries. The four passes take rows 0,8,..., then 4,12,...,
    // then 2,6,..., then 1,3,...; for a height of 5 the order is 0, 4, 2, 1, 3.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; p++)
      for (int y = start[p]; y < s.height; y += step[p])
        order.insert(order.end(), s.indexes.begin() + y * s.width,
                     s.indexes.begin() + (y + 1) * s.width);
  }
  std::string data = Lzw(order, s.min_code_size, s.clear_when_full);
  // Data go out in length-prefixed sub-blocks of at most 255 bytes, so 600 bytes become 255, 255
  // and 90.
  for (size_t i = 0; i < data.size(); i += 255) {
    std::string piece = data.substr(i, 255);
    g += char(piece.size());
    g += piece;
  }
  // A zero-length block ends the data, and 0x3B ends the file.
  g += '\0';
  g += '\x3B';
  return g;
}

std::string MakeTga(int width, int height, int depth, int type, const std::string& data,
                    const std::string& id) {
  // An 18-byte header: id length, no colour map, image type, 9 zero bytes for the colour map spec
  // and origin, width, height, depth, then descriptor 0. That descriptor leaves the origin bit
  // clear, so data rows run bottom-up.
  std::string t;
  t += char(id.size());
  t += '\0';
  t += char(type);
  t += std::string(9, '\0');
  t += Le16(width) + Le16(height);
  t += char(depth);
  t += '\0';
  return t + id + data;
}

std::string MakeJpeg(int width, int height, int components, const std::vector<unsigned char>& px,
                     bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = components;
  // Any component count other than 1 or 3 is taken as CMYK.
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Rows go in one at a time from px, which must hold width*height*components bytes.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&px[c.next_scanline * width * components]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The buffer comes from libjpeg's memory destination, so it is copied out before free.
  std::string result(reinterpret_cast<char*>(mem), size);
  free(mem);
  return result;
}

namespace {
// Appends libpng's output to the string given as the io pointer; PngFlush has nothing buffered to
// push.
void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
void PngFlush(png_structp) {}
}  // namespace

std::string MakePng(int width, int height, int color_type, int bit_depth,
                    const std::vector<unsigned char>& px, const std::vector<unsigned char>& palette,
                    const std::vector<unsigned char>& trans, bool interlaced,
                    const std::vector<int>& trans_color) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngAppend, PngFlush);
  png_set_IHDR(png, info, width, height, bit_depth, color_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette bytes are read as RGB triples.
  if (!palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                 palette.size() / 3);
  if (!trans.empty()) png_set_tRNS(png, info, trans.data(), trans.size(), nullptr);
  if (!trans_color.empty()) {
    png_color_16 key = {};
    if (trans_color.size() == 1) {
      key.gray = png_uint_16(trans_color[0]);
    } else {
      key.red = png_uint_16(trans_color[0]);
      key.green = png_uint_16(trans_color[1]);
      key.blue = png_uint_16(trans_color[2]);
    }
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  // Palette and grey images take one sample per pixel.
  int channels = color_type == PNG_COLOR_TYPE_RGB ? 3 : color_type == PNG_COLOR_TYPE_RGBA ? 4
               : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // Rows round up to whole bytes: a 3-pixel grey row at depth 1 takes (3+7)/8 = 1 byte, and a
  // 2-pixel 16-bit RGB row takes 12.
  size_t row_bytes = ((size_t)width * channels * bit_depth + 7) / 8;
  std::vector<png_bytep> rows(height);
  // Rows are expected back to back in px, with no padding between them.
  for (int y = 0; y < height; y++) rows[y] = const_cast<unsigned char*>(&px[y * row_bytes]);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
