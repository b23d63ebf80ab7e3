/*
 * Exercises the image code through in-memory files built by the fixture helpers. It covers padding
 * to power-of-two internal sizes, resampling and depth conversion, and transparent-colour
 * smoothing. It also covers the BMP, GIF, TGA, JPEG and PNG readers, with the files each accepts
 * and refuses. Load wraps Image::Load over a MemoryStream, and Px turns one pixel into GetBpp()/8
 * ints so whole pixels compare at once. A refused file shows as a null pointer, while an assertion
 * is caught by FatalTextOf and matched on its text. The last test cuts and flips bytes of each
 * format and accepts only an image, null or a caught fatal.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <memory>
#include <random>

#include "Vund/source/Image.h"
#include "fatal_trap.h"
#include "image_fixtures.h"

namespace {

// Every loaded or adjusted image is held in this alias, so each one is deleted when its test ends.
typedef std::unique_ptr<Image> ImagePtr;

// libpng's messages are logged; the damaged-file tables make many of them.
void Quiet(const std::string&) {}
// SetUp of a global gtest environment runs once before any test, so log output goes to Quiet for
// the whole run.
struct QuietLog : ::testing::Environment {
  void SetUp() override { LogToFunction(Quiet, false); }
};
::testing::Environment* const quiet_log = ::testing::AddGlobalTestEnvironment(new QuietLog);

// A refused file comes back as an empty pointer, which the tests check with ASSERT_TRUE and
// EXPECT_FALSE.
ImagePtr Load(const std::string& bytes) { return ImagePtr(Image::Load(MemoryStream(bytes))); }

// This copies GetBpp()/8 bytes from the pixel's address, so a 24-bit pixel gives three ints and an
// 8-bit one gives a single int.
std::vector<int> Px(const Image& image, int x, int y) {
  const unsigned char* p = image.GetPixel(x, y);
  return std::vector<int>(p, p + image.GetBpp() / 8);
}

// The table shows that NextPow2 rounds up to a power of two with a floor of 4. Both 0 and 1 give
// 4, 5 gives 8 and 100 gives 128, while exact powers such as 64 stay as they are.
TEST(ImagePadding, NextPow2) {
  const std::pair<unsigned, unsigned> cases[] = {{0, 4},     {1, 4},   {4, 4},      {5, 8},
                                                 {64, 64},   {100, 128}, {1024, 1024},
                                                 {1025, 2048}};
  for (auto& c : cases) EXPECT_EQ(Image::NextPow2(c.first), c.second) << c.first;
}

// A 3 x 2 picture at 24 bits pads to 4 x 4. Column 3 repeats column 2 (7,8,9 on row 0) and row 2
// repeats row 1, but row 3 lies past that single repeat and stays zero.
TEST(ImagePadding, RepeatsTheLastColumnAndRowOnce) {
  const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  // row 0
                                  10, 11, 12, 13, 14, 15, 16, 17, 18};
  Image image(pixels, 3, 2, 24);
  EXPECT_EQ(image.GetInternalWidth(), 4);
  EXPECT_EQ(image.GetInternalHeight(), 4);
  EXPECT_EQ(Px(image, 0, 0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Px(image, 3, 0), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(Px(image, 3, 1), (std::vector<int>{16, 17, 18}));
  for (int x = 0; x < 4; x++) EXPECT_EQ(Px(image, x, 2), Px(image, x, 1));
  for (int x = 0; x < 4; x++) EXPECT_EQ(Px(image, x, 3), (std::vector<int>{0, 0, 0}));
  // Exact powers of two have nothing to repeat; empty images are all zero.
  const unsigned char four[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  Image exact(four, 4, 4, 8);
  EXPECT_EQ(exact.GetInternalWidth(), 4);
  // A null buffer of size 0 still has a pixel (0,0) to read, zero in all four channels, which fits
  // NextPow2(0) giving 4.
  Image empty(nullptr, 0, 0, 32);
  EXPECT_EQ(Px(empty, 0, 0), (std::vector<int>{0, 0, 0, 0}));
  // The size-only constructor pads 5 x 3 at 16 bits to 8 x 4, and the far corner (7,3) is two zero
  // bytes.
  Image blank(5, 3, 16);
  EXPECT_EQ(blank.GetInternalWidth(), 8);
  EXPECT_EQ(Px(blank, 7, 3), (std::vector<int>{0, 0}));
}

// Depth and size are checked by fatal assertions, not return values. The message allows 1 to 32
// bits in whole bytes only, so 12 and 40 both fail. A 65536 x 65536 picture at 32 bits is refused,
// SizeAllowed refuses width 65537 even at height 1, and it accepts 8192 x 8192.
TEST(ImagePadding, BadDepthsAndSizesAreAssertions) {
  EXPECT_NE(FatalTextOf([] { Image(2, 2, 12); }).find("bpp_ > 0 && bpp_ <= 32 && bpp%8 == 0"),
            std::string::npos);
  EXPECT_NE(FatalTextOf([] { Image(2, 2, 40); }), "");
  EXPECT_NE(FatalTextOf([] { Image(-1, 2, 8); }), "");
  EXPECT_NE(FatalTextOf([] { Image(65536, 65536, 32); }), "");
  EXPECT_FALSE(Image::SizeAllowed(65537, 1, 8));
  EXPECT_TRUE(Image::SizeAllowed(8192, 8192, 32));
}

// Scaling 2 x 2 up to 4 x 4 repeats each source pixel over a 2 x 2 block, so (1,1) is still the
// red top-left pixel and (2,3) is the bottom-right 30,60,90. At 16 bits the result has two
// channels, a grey value then 255. An 8-bit mask widened to 32 bits becomes white with its value
// as alpha.
TEST(ImageAdjust, ResamplesAndConvertsDepths) {
  const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 30, 60, 90};  // 2 x 2
  Image source(rgb, 2, 2, 24);
  ImagePtr big(Image::AdjustedImage(&source, 4, 4, 24));
  EXPECT_EQ(Px(*big, 1, 1), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Px(*big, 2, 3), (std::vector<int>{30, 60, 90}));
  ImagePtr grey(Image::AdjustedImage(&source, 2, 2, 16));
  EXPECT_EQ(Px(*grey, 1, 1), (std::vector<int>{60, 255}));
  ImagePtr alpha(Image::AdjustedImage(&source, 1, 1, 8));
  EXPECT_EQ(Px(*alpha, 0, 0), (std::vector<int>{255}));
  const unsigned char a8[] = {7};
  Image mask(a8, 1, 1, 8);
  ImagePtr white(Image::AdjustedImage(&mask, 1, 1, 32));
  EXPECT_EQ(Px(*white, 0, 0), (std::vector<int>{255, 255, 255, 7}));
}

// Every pixel is opaque red 90 except (1,1), which is set to alpha 0 and red 0. Smoothing gives it
// the mean red of its 3 x 3 block: eight 90s and one 0 make 720, and 720 / 9 = 80. Green, blue and
// alpha stay 0.
TEST(ImageSmooth, TransparentPixelsTakeTheMeanAroundThem) {
  std::vector<unsigned char> px(4 * 4 * 4, 0);
  for (int i = 0; i < 16; i++) {
    px[i * 4] = 90;
    px[i * 4 + 3] = 255;
  }
  px[5 * 4 + 3] = 0;  // (1, 1) transparent, its own red 90 counts too
  px[5 * 4] = 0;
  Image image(px.data(), 4, 4, 32);
  image.SmoothTransparentColors();
  EXPECT_EQ(Px(image, 1, 1), (std::vector<int>{80, 0, 0, 0}));
  // A 24-bit image has no alpha channel, so smoothing it trips the assertion that names the 16-
  // and 32-bit depths.
  EXPECT_NE(FatalTextOf([&] {
              Image rgb(2, 2, 24);
              rgb.SmoothTransparentColors();
            }).find("bpp_ == 16 || bpp_ == 32"),
            std::string::npos);
}

// ---- BMP ----

std::string Bgr(int r, int g, int b) { return std::string{char(b), char(g), char(r)}; }
// Palette entries take four bytes, blue, green, red and a zero. Pixel rows and core-header
// palettes use the three-byte Bgr order alone.
std::string Pal(int r, int g, int b) { return Bgr(r, g, b) + '\0'; }

// BMP rows are stored bottom first, so the second stored row becomes image row 0. That is why
// (0,0) reads 10,11,12 and (2,1) reads 7,8,9; the loaded pixels come out in red-green-blue order.
TEST(Bmp, TrueColourDepths) {
  // 24 bits, width 3: 9 bytes of pixels and 3 of padding per row, bottom row first.
  std::string rows = Bgr(1, 2, 3) + Bgr(4, 5, 6) + Bgr(7, 8, 9) + "ppp" + Bgr(10, 11, 12) +
                     Bgr(13, 14, 15) + Bgr(16, 17, 18) + "ppp";
  ImagePtr image = Load(MakeBmp(3, 2, 24, "", rows));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetBpp(), 24);
  EXPECT_EQ(Px(*image, 0, 0), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(Px(*image, 2, 1), (std::vector<int>{7, 8, 9}));
  // Width 4 leaves no padding: the last pixel is the last three bytes of the file.
  ImagePtr tight = Load(MakeBmp(4, 1, 24, "", Bgr(1, 1, 1) + Bgr(2, 2, 2) + Bgr(3, 3, 3) +
                                                  Bgr(40, 50, 60)));
  ASSERT_TRUE(tight);
  EXPECT_EQ(Px(*tight, 3, 0), (std::vector<int>{40, 50, 60}));
  // 16 bits, default 5-5-5 masks: channels are not scaled.
  ImagePtr s16 = Load(MakeBmp(1, 1, 16, "", Le16(0x7c00 | (3 << 5) | 31) + "pp"));
  ASSERT_TRUE(s16);
  EXPECT_EQ(Px(*s16, 0, 0), (std::vector<int>{31, 3, 31}));
  // Depth 15 loads like 16, so 0x1f in the second pixel is blue 31.
  ImagePtr s15 = Load(MakeBmp(2, 1, 15, "", Le16(0x7c00) + Le16(0x1f)));
  ASSERT_TRUE(s15);
  EXPECT_EQ(Px(*s15, 1, 0), (std::vector<int>{0, 0, 31}));
  // 32 bits without bit fields: alpha from the top byte.
  ImagePtr s32 = Load(MakeBmp(2, 1, 32, "", Le32(0x00102030) + Le32(0x80405060)));
  ASSERT_TRUE(s32);
  EXPECT_EQ(s32->GetBpp(), 32);
  EXPECT_EQ(Px(*s32, 0, 0), (std::vector<int>{0x10, 0x20, 0x30, 0}));
  EXPECT_EQ(Px(*s32, 1, 0), (std::vector<int>{0x40, 0x50, 0x60, 0x80}));
  // Bit fields give their own masks.
  std::string masks = Le32(0xff) + Le32(0xff00) + Le32(0xff0000) + Le32(0xff000000);
  // With these four masks, 0x44332211 splits into red 0x11, green 0x22, blue 0x33 and alpha 0x44.
  ImagePtr fields = Load(MakeBmp(1, 1, 32, "", Le32(0x44332211), 3, masks));
  ASSERT_TRUE(fields);
  EXPECT_EQ(Px(*fields, 0, 0), (std::vector<int>{0x11, 0x22, 0x33, 0x44}));
  // A 24-bit file whose data sits elsewhere keeps zero masks: black.
  std::string off = MakeBmp(1, 1, 24, "", std::string("\0\0\0\0", 4) + Bgr(9, 9, 9) + "p");
  // Byte 10 of a BMP file is the low byte of the pixel-data offset. Raising it by 4 starts the
  // data past the four zero bytes, yet the pixel still loads black.
  off[10] += 4;
  ImagePtr black = Load(off);
  ASSERT_TRUE(black);
  EXPECT_EQ(Px(*black, 0, 0), (std::vector<int>{0, 0, 0}));
}

// Paletted files load as 24-bit RGB. At 1 bit, 0xA0 0x40 give the bits 1010000001 for the ten
// pixels, most significant bit first, so pixels 0, 2 and 9 take the white entry.
TEST(Bmp, PalettedDepths) {
  std::string two = Pal(0, 0, 0) + Pal(255, 255, 255);
  // 1 bit, width 10: two bytes of pixels, padded to 4.
  ImagePtr one = Load(MakeBmp(10, 1, 1, two, std::string("\xA0\x40\0\0", 4)));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->GetBpp(), 24);
  const int lit[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  for (int x = 0; x < 10; x++) EXPECT_EQ(Px(*one, x, 0)[0], lit[x] * 255) << x;
  std::string sixteen;
  for (int i = 0; i < 16; i++) sixteen += Pal(i * 16, i, 0);
  // At 4 bits the high nibble comes first, so 0x1F 0x20 give indexes 1, 15 and 2. Under the
  // Pal(i*16, i, 0) rule, entry 15 is 240,15,0 and entry 2 is 32,2,0.
  ImagePtr four = Load(MakeBmp(3, 1, 4, sixteen, std::string("\x1F\x20\0\0", 4)));
  ASSERT_TRUE(four);
  EXPECT_EQ(Px(*four, 1, 0), (std::vector<int>{240, 15, 0}));
  EXPECT_EQ(Px(*four, 2, 0), (std::vector<int>{32, 2, 0}));
  std::string all;
  for (int i = 0; i < 256; i++) all += Pal(i, 255 - i, 7);
  // 0xFA is index 250, whose entry under Pal(i, 255 - i, 7) is 250,5,7.
  ImagePtr eight = Load(MakeBmp(2, 1, 8, all, std::string("\x05\xFA\0\0", 4)));
  ASSERT_TRUE(eight);
  EXPECT_EQ(Px(*eight, 1, 0), (std::vector<int>{250, 5, 7}));
  // The core header has 3-byte palette entries and 16-bit sizes.
  ImagePtr core = Load(MakeBmp(1, 1, 1, Bgr(1, 2, 3) + Bgr(4, 5, 6),
                               std::string("\x80\0\0\0", 4), 0, "", 12));
  ASSERT_TRUE(core);
  EXPECT_EQ(Px(*core, 0, 0), (std::vector<int>{4, 5, 6}));
}

TEST(Bmp, RunLengthData) {
  std::string pal;
  for (int i = 0; i < 256; i++) pal += Pal(i, 0, 0);
  // RLE8 on 4 x 3: bottom row a run, then a delta, an odd absolute run, the end.
  std::string rle8 = std::string("\x04\x07", 2) + std::string("\x00\x00", 2) +
                     std::string("\x00\x02\x01\x01", 4) + std::string("\x00\x03\x09\x0A\x0B\x00", 6) +
                     std::string("\x00\x01", 2);
  // The run of four 7s fills stored row 0, which is image row 2, and 00 00 moves to stored row 1.
  // The delta 00 02 01 01 then moves right 1 and up 1 to image row 0, x 1. The literal run 9,10,11
  // fills x 1 to 3, and its padding byte keeps the data even. Pixel (0,0) and all of image row 1
  // are never written, so they read 0.
  ImagePtr image = Load(MakeBmp(4, 3, 8, pal, rle8, 1));
  ASSERT_TRUE(image);
  for (int x = 0; x < 4; x++) EXPECT_EQ(Px(*image, x, 2)[0], 7);
  EXPECT_EQ(Px(*image, 0, 0)[0], 0);  // never written
  EXPECT_EQ(Px(*image, 1, 0)[0], 9);
  EXPECT_EQ(Px(*image, 3, 0)[0], 11);
  EXPECT_EQ(Px(*image, 0, 1)[0], 0);
  // RLE4: alternating nibbles, and an absolute run of 3 (2 bytes, no padding).
  std::string pal16;
  for (int i = 0; i < 16; i++) pal16 += Pal(i, 0, 0);
  // 03 12 writes three pixels from alternating nibbles, giving 1,2,1. The absolute run 00 03 34 50
  // gives 3,4,5 and takes two bytes with no padding, and 00 01 ends the data.
  std::string rle4 = std::string("\x03\x12\x00\x03\x34\x50\x00\x01", 8);
  ImagePtr nib = Load(MakeBmp(6, 1, 4, pal16, rle4, 2));
  ASSERT_TRUE(nib);
  const int want[6] = {1, 2, 1, 3, 4, 5};
  for (int x = 0; x < 6; x++) EXPECT_EQ(Px(*nib, x, 0)[0], want[x]) << x;
  // Runs past the row end and the top row are clipped, not written out of the picture.
  std::string wild = std::string("\xFF\x01\x00\x00\x00\x00\x00\x00\xFF\x02\x00\x01", 12);
  // Of the 255 ones asked for, stored row 0 (image row 1) takes only two. Three end-of-lines then
  // climb above the picture, where the run of 2s is dropped, and the file still loads.
  ImagePtr clipped = Load(MakeBmp(2, 2, 8, pal, wild, 1));
  ASSERT_TRUE(clipped);
  EXPECT_EQ(Px(*clipped, 1, 1)[0], 1);
  // Millions of runs on one row: the cursor stops counting at the row's end
  // instead of overflowing.
  std::string endless;
  // 8,500,000 runs of 255 would add up to 2,167,500,000 pixels, more than a 32-bit int holds.
  // Three end-of-lines then put the closing run of 2s above the one-row picture, so both pixels
  // must still read 1.
  for (int i = 0; i < 8500000; i++) endless += std::string("\xFF\x01", 2);
  endless += std::string("\x00\x00\x00\x00\x00\x00\x02\x02\x00\x01", 10);
  ImagePtr counted = Load(MakeBmp(2, 1, 8, pal, endless, 1));
  ASSERT_TRUE(counted);
  EXPECT_EQ(Px(*counted, 0, 0)[0], 1);
  EXPECT_EQ(Px(*counted, 1, 0)[0], 1);
}

// Offsets 18 and 22 hold the width and the height in the info header. A height of -1 (top-down), a
// width of 65537 and a 65536 x 65536 picture are each patched in, and every case must give null.
TEST(Bmp, RefusedFiles) {
  std::string pal = Pal(0, 0, 0) + Pal(1, 1, 1);
  std::string row = std::string(4, '\0');
  std::string negative = MakeBmp(1, 1, 24, "", row);
  negative.replace(22, 4, Le32(uint32_t(-1)));
  std::string wide = MakeBmp(1, 1, 24, "", row);
  wide.replace(18, 4, Le32(65537));
  std::string huge = MakeBmp(1, 1, 24, "", row);
  huge.replace(18, 4, Le32(65536));
  huge.replace(22, 4, Le32(65536));
  const std::pair<const char*, std::string> cases[] = {
      {"depth 2", MakeBmp(1, 1, 2, pal + pal, row)},
      {"depth 0", MakeBmp(1, 1, 0, "", row)},
      {"top-down", negative},
      {"too wide", wide},
      {"too many bytes", huge},
      {"rle at 24 bits", MakeBmp(1, 1, 24, "", std::string("\x01\x00\x00\x01", 4), 1)},
      {"short row", MakeBmp(2, 2, 24, "", std::string(8, '\0'))},
      {"short palette", MakeBmp(1, 1, 8, pal, row)},
      {"delta out of the picture", MakeBmp(2, 2, 8, pal, std::string("\x00\x02\x02\x00", 4), 1)},
      {"rle without end", MakeBmp(2, 2, 8, pal, std::string("\x02\x01", 2), 1)},
      // "BM" wins even when a later format would match.
      {"BM then png", "BM" + std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  for (auto& c : cases) EXPECT_FALSE(Load(c.second)) << c.first;
}

// ---- GIF ----

std::vector<int> GifRgba(int index, bool transparent) {
  // The expected pixel is the fixture's palette colour for the index, with alpha 0 if the index is
  // transparent and 255 otherwise.
  unsigned char rgb[3];
  GifColor(index, rgb);
  return {rgb[0], rgb[1], rgb[2], transparent ? 0 : 255};
}

// Index 2 is transparent here, so (2,0) and (1,1), which hold index 2, load with alpha 0. This GIF
// loads at 32 bits.
TEST(Gif, DecodesPalettesTransparencyAndLongStrings) {
  GifSpec spec{3, 2, {0, 1, 2, 3, 2, 1}};
  spec.transparent = 2;
  ImagePtr image = Load(MakeGif(spec));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetBpp(), 32);
  EXPECT_EQ(Px(*image, 1, 0), GifRgba(1, false));
  EXPECT_EQ(Px(*image, 0, 1), GifRgba(3, false));
  EXPECT_EQ(Px(*image, 2, 0)[3], 0);
  EXPECT_EQ(Px(*image, 1, 1)[3], 0);
  // Without a graphic control block the background index is transparent.
  GifSpec plain{2, 1, {0, 1}};
  plain.background = 1;
  ImagePtr bg = Load(MakeGif(plain));
  ASSERT_TRUE(bg);
  EXPECT_EQ(Px(*bg, 0, 0)[3], 255);
  EXPECT_EQ(Px(*bg, 1, 0)[3], 0);
  // Long runs and a busy pattern reach 12-bit codes, repeat strings and a
  // full table, with and without a clear code when it fills.
  for (bool clear : {true, false}) {
    // 30000 pixels at 8 bits: while i % 997 is below 500 a slowly changing pattern of 13 values
    // makes long repeated strings, and elsewhere seeded random values below 200 fill the code
    // table. Background 255 is never used, so every pixel expects alpha 255.
    GifSpec big{200, 150, {}};
    big.palette_bits = 8;
    big.min_code_size = 8;
    big.background = 255;
    big.clear_when_full = clear;
    std::mt19937 random(7);
    for (int i = 0; i < 200 * 150; i++)
      big.indexes.push_back(i % 997 < 500 ? (i / 7) % 13 : random() % 200);
    ImagePtr decoded = Load(MakeGif(big));
    ASSERT_TRUE(decoded) << clear;
    int wrong = 0;
    for (int i = 0; i < 200 * 150; i++)
      wrong += Px(*decoded, i % 200, i / 200) != GifRgba(big.indexes[i], false);
    EXPECT_EQ(wrong, 0) << clear;
  }
}

// Interlaced rows come in four passes: every 8th row from 0, every 8th from 4, every 4th from 2
// and every 2nd from 1. Heights 1, 3, 9 and 17 leave some passes empty or short. Each row holds y
// % 4, so a row put back in the wrong place shows the wrong colour.
TEST(Gif, InterlacedRowsFollowThePasses) {
  for (int height : {3, 1, 9, 17}) {
    GifSpec spec{2, height, {}};
    for (int y = 0; y < height; y++) spec.indexes.insert(spec.indexes.end(), 2, y % 4);
    spec.interlaced = true;
    spec.palette_bits = 3;
    spec.background = 7;
    ImagePtr image = Load(MakeGif(spec));
    ASSERT_TRUE(image) << height;
    for (int y = 0; y < height; y++) EXPECT_EQ(Px(*image, 1, y), GifRgba(y % 4, false)) << y;
  }
}

// The byte 10 past the image separator 0x2C is the LZW minimum code size, set here to 13, 0 or 1.
// The cut at 13 + 12 bytes falls right where a block introducer is read: 0x55 is no known block,
// and 0x3B ends the file with no image.
TEST(Gif, RefusedFiles) {
  GifSpec spec{2, 2, {0, 1, 2, 3}};
  std::string good = MakeGif(spec);
  std::string big_code = good;
  big_code[good.find('\x2C') + 10] = 13;  // LZW minimum size above 12
  std::string early_end = good.substr(0, good.size() - 2);
  early_end.replace(early_end.size() - 1, 1, "\0", 1);
  std::string code_size_0 = good, code_size_1 = good;
  code_size_0[good.find('\x2C') + 10] = 0;
  code_size_1[good.find('\x2C') + 10] = 1;
  const std::pair<const char*, std::string> cases[] = {
      {"code size 13", big_code},
      {"code size 0", code_size_0},
      {"code size 1", code_size_1},
      {"unknown block", good.substr(0, 13 + 12) + "\x55"},
      {"no image", good.substr(0, 13 + 12) + "\x3B"},
      {"end code first", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                             std::string(6, '\0') + std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x01\x05\x00", 14)},
      // Minimum size 12: codes 0, then 4098 (one past the end code) twice.
      {"code past the table", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                                  std::string("\0\0\0\xff\xff\xff", 6) +
                                  std::string("\x2C\0\0\0\0\x08\0\x01\0\0\x0C\x05\x00\x40\x00\x0A\x40\x00\x3B", 19)},
  };
  for (auto& c : cases) EXPECT_FALSE(Load(c.second)) << c.first;
}

// A graphic-control block too short for a transparent index names none: the
// index 0 left over from an earlier, full block must not be taken for one.
TEST(Gif, ShortGraphicControlBlockNamesNoTransparentIndex) {
  // The first control block is full, 4 bytes with flags 0 and index 0. The second declares only 1
  // byte with its flag bit set and carries no index. Pixel index 0 must therefore stay opaque.
  GifSpec spec{1, 1, {0}};
  spec.background = 1;
  std::string file = MakeGif(spec);
  file.insert(13 + 12, std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) +
                           std::string("\x21\xF9\x01\x01\x00", 5));
  ImagePtr image = Load(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(Px(*image, 0, 0), GifRgba(0, false));
}

// ---- TGA ----

TEST(Tga, UncompressedAndRunLength) {
  // Stored blue 10, green 20, red 30.
  ImagePtr image = Load(MakeTga(1, 1, 24, 2, Bgr(30, 20, 10)));
  ASSERT_TRUE(image);
  EXPECT_EQ(Px(*image, 0, 0), (std::vector<int>{30, 20, 10}));
  std::string bgra = Bgr(1, 2, 3) + '\x40';
  // Type 10 is run-length. 0x82 repeats one 32-bit pixel three times across row 0, and 0x02 is a
  // raw packet of three pixels for row 1. 07 08 09 0A is stored as blue, green, red, alpha, so it
  // loads as 9,8,7,10.
  ImagePtr rle = Load(MakeTga(3, 2, 32, 10, "\x82" + bgra + std::string("\x02\x07\x08\x09\x0A", 5) +
                                                std::string("\x0B\x0C\x0D\x0E\x0F\x10\x11\x12", 8),
                              "id"));
  ASSERT_TRUE(rle);
  EXPECT_EQ(rle->GetBpp(), 32);
  EXPECT_EQ(Px(*rle, 2, 0), (std::vector<int>{1, 2, 3, 0x40}));
  EXPECT_EQ(Px(*rle, 0, 1), (std::vector<int>{9, 8, 7, 10}));
  EXPECT_EQ(Px(*rle, 2, 1), (std::vector<int>{0x11, 0x10, 0x0F, 0x12}));
  // 8-bit pixels stay as stored; runs past the picture are clipped.
  ImagePtr grey = Load(MakeTga(2, 1, 8, 10, std::string("\xFF\x33", 2)));
  ASSERT_TRUE(grey);
  EXPECT_EQ(Px(*grey, 1, 0), (std::vector<int>{0x33}));
}

// Negative sizes, and data one byte short of 2 x 2 x 3 = 12, give null. Depth 12 reaches the
// constructor's assertion. A 13-byte file ends inside the short read at position 12. The packet
// whose pixel has only two bytes fails at 18 header bytes + 1 packet byte + 2 = 21.
TEST(Tga, BadFiles) {
  EXPECT_FALSE(Load(MakeTga(2, 2, 24, 2, std::string(11, 'x'))));  // short data: null
  EXPECT_FALSE(Load(MakeTga(-2, 2, 24, 2, std::string(12, 'x'))));
  EXPECT_FALSE(Load(MakeTga(2, -1, 24, 2, std::string(12, 'x'))));
  EXPECT_NE(FatalTextOf([] { Load(MakeTga(1, 1, 12, 2, "xx")); })
                .find("bpp_ > 0 && bpp_ <= 32 && bpp%8 == 0"),
            std::string::npos);
  std::string header = MakeTga(1, 1, 24, 2, "");
  EXPECT_EQ(FatalTextOf([&] { Load(header.substr(0, 13)); }),
            "Error reading short value from input stream at position 12.");
  EXPECT_EQ(FatalTextOf([&] { Load(MakeTga(4, 1, 24, 10, "\x83" + Bgr(1, 1, 1).substr(0, 2))); }),
            "Error reading char value from input stream at position 21.");
}

// ---- JPEG ----

TEST(Jpeg, ColourGivesRgbCmykGivesFourChannelsGreyIsRefused) {
  // A flat 16 x 8 colour picture may differ by up to 3 per channel after lossy compression. Four
  // components load at 32 bits, while one component and a broken stream both give null.
  std::vector<unsigned char> rgb(16 * 8 * 3);
  for (int i = 0; i < 16 * 8; i++) {
    rgb[i * 3] = 200;
    rgb[i * 3 + 1] = 40;
    rgb[i * 3 + 2] = 90;
  }
  ImagePtr image = Load(MakeJpeg(16, 8, 3, rgb));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetBpp(), 24);
  EXPECT_EQ(image->GetWidth(), 16);
  std::vector<int> p = Px(*image, 5, 5);
  EXPECT_NEAR(p[0], 200, 3);
  EXPECT_NEAR(p[1], 40, 3);
  EXPECT_NEAR(p[2], 90, 3);
  ImagePtr cmyk = Load(MakeJpeg(8, 8, 4, std::vector<unsigned char>(8 * 8 * 4, 100)));
  ASSERT_TRUE(cmyk);
  EXPECT_EQ(cmyk->GetBpp(), 32);
  EXPECT_FALSE(Load(MakeJpeg(8, 8, 1, std::vector<unsigned char>(64, 7))));
  EXPECT_FALSE(Load(std::string("\xFF\xD8\xFF\x00garbage", 11)));
}

// A progressive header claiming 60000 x 60000 is refused from the header:
// libjpeg would otherwise reserve the whole picture's coefficients first.
TEST(Jpeg, OversizedPictureIsRefusedFromItsHeader) {
  // The small progressive file loads first. Then the height and width, 5 bytes past the FF C2
  // marker (after its length and precision), are overwritten with 0xEA60, which is 60000.
  std::string file = MakeJpeg(8, 8, 3, std::vector<unsigned char>(8 * 8 * 3, 50), true);
  ASSERT_TRUE(Load(file));
  size_t sof = file.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  file.replace(sof + 5, 4, std::string("\xEA\x60\xEA\x60", 4));
  EXPECT_FALSE(Load(file));
}

// ---- PNG ----

TEST(Png, EveryColourTypeBecomesRgba) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> pixel_1_0;
  };
  std::vector<unsigned char> palette = {10, 20, 30, 40, 50, 60};
  // Every PNG colour type loads as 32-bit RGBA. Palette indexes look up three-byte entries and
  // tRNS gives them alpha, so the 1-bit pixel 1 is 40,50,60,9. Grey fills all three channels,
  // 2-bit grey 3 is scaled to 255, and a 16-bit sample keeps its high byte, so 0x0901 gives 9.
  const Case cases[] = {
      {"rgb", MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {4, 5, 6, 255}},
      {"rgba", MakePng(2, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8}), {5, 6, 7, 8}},
      {"palette", MakePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, palette), {40, 50, 60, 255}},
      {"palette 1 bit with tRNS",
       MakePng(2, 1, PNG_COLOR_TYPE_PALETTE, 1, {0x40}, palette, {255, 9}), {40, 50, 60, 9}},
      {"grey", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 77}), {77, 77, 77, 255}},
      {"grey 2 bit", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 2, {0x30}), {255, 255, 255, 255}},
      {"grey alpha", MakePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {1, 2, 3, 4}), {3, 3, 3, 4}},
      {"16 bit", MakePng(2, 1, PNG_COLOR_TYPE_RGB, 16, {0, 0, 0, 0, 0, 0, 9, 1, 8, 2, 7, 3}),
       {9, 8, 7, 255}},
  };
  for (const Case& c : cases) {
    ImagePtr image = Load(c.file);
    ASSERT_TRUE(image) << c.what;
    EXPECT_EQ(image->GetBpp(), 32) << c.what;
    EXPECT_EQ(Px(*image, 1, 0), c.pixel_1_0) << c.what;
  }
  std::vector<unsigned char> px(9 * 9 * 3);
  for (size_t i = 0; i < px.size(); i++) px[i] = (unsigned char)(i * 5);
  // In the 9 x 9 interlaced file, the last pixel must land where the plain layout puts it, at byte
  // (8*9+8)*3.
  ImagePtr interlaced = Load(MakePng(9, 9, PNG_COLOR_TYPE_RGB, 8, px, {}, {}, true));
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(Px(*interlaced, 8, 8)[0], px[(8 * 9 + 8) * 3]);
}

// A grey or RGB image's transparency chunk names one colour: exactly the
// pixels of that colour load with alpha 0, whatever the depth.
TEST(Png, TheKeyedColourOfGreyAndRgbImagesIsTransparent) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> pixel_0_0, pixel_1_0;
  };
  // The key must match all channels, so blue 7 against a stored 6 stays opaque. The 16-bit key is
  // given at full depth (0x0901, 0x0802, 0x0703). The 2-bit grey key 3 hits the pixel that loads
  // as 255.
  const Case cases[] = {
      {"rgb", MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, false, {4, 5, 6}),
       {1, 2, 3, 255}, {4, 5, 6, 0}},
      {"rgb, the key differing in blue only",
       MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, false, {4, 5, 7}),
       {1, 2, 3, 255}, {4, 5, 6, 255}},
      {"rgb 16 bit",
       MakePng(2, 1, PNG_COLOR_TYPE_RGB, 16, {0, 0, 0, 0, 0, 0, 9, 1, 8, 2, 7, 3}, {}, {}, false,
               {0x0901, 0x0802, 0x0703}),
       {0, 0, 0, 255}, {9, 8, 7, 0}},
      {"grey", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 77}, {}, {}, false, {0}),
       {0, 0, 0, 0}, {77, 77, 77, 255}},
      {"grey 2 bit", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 2, {0x30}, {}, {}, false, {3}),
       {0, 0, 0, 255}, {255, 255, 255, 0}},
  };
  for (const Case& c : cases) {
    ImagePtr image = Load(c.file);
    ASSERT_TRUE(image) << c.what;
    EXPECT_EQ(image->GetBpp(), 32) << c.what;
    EXPECT_EQ(Px(*image, 0, 0), c.pixel_0_0) << c.what;
    EXPECT_EQ(Px(*image, 1, 0), c.pixel_1_0) << c.what;
  }
}

// Byte 20 lies inside the IHDR data, so flipping it breaks that chunk's CRC. Both that file and
// the 30-byte cut end in a fatal error whose text names the loader source.
TEST(Png, DamagedFilesAreFatal) {
  std::string good = MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
  std::string crc = good;
  crc[20] ^= 1;  // inside the header chunk
  for (const std::string& bad : {good.substr(0, 30), crc})
    EXPECT_NE(FatalTextOf([&] { Load(bad); }).find("Vund/source/ImageJpegPng.cpp:\n\n0."),
              std::string::npos);
}

// ---- Colour key ----

TEST(ColourKey, TransparentWithinTheTolerance) {
  // The four pixels are 0,0,255, then 10,10,245, then 0,0,254, then 20,20,235, loaded with
  // tolerance c.first. At 0 only the first turns transparent, at 1 the third joins, at 30 the
  // second joins, and at 60 all four are transparent. Keyed results are 32 bits.
  std::string rows = Bgr(0, 0, 255) + Bgr(10, 10, 245) + Bgr(0, 0, 254) + Bgr(20, 20, 235) +
                     std::string(4, '\0');
  const std::pair<int, std::vector<int>> cases[] = {{0, {0, 255, 255, 255}},
                                                    {1, {0, 255, 0, 255}},
                                                    {30, {0, 0, 0, 255}},
                                                    {60, {0, 0, 0, 0}}};
  for (auto& c : cases) {
    ImagePtr image(Image::Load(MemoryStream(MakeBmp(4, 1, 24, "", rows)), Color(0, 0, 1), c.first));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBpp(), 32);
    for (int x = 0; x < 4; x++) EXPECT_EQ(Px(*image, x, 0)[3], c.second[x]) << c.first << " " << x;
  }
  // An unrecognised stream gives null. A PNG loads at 32 bits, so it trips the assertion that
  // keying needs a 24-bit result.
  EXPECT_FALSE(Image::Load(MemoryStream("nothing"), Color(0, 0, 1), 0));
  std::string png = MakePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3});
  EXPECT_NE(FatalTextOf([&] { Image::Load(MemoryStream(png), Color(0, 0, 1), 0); })
                .find("result->GetBpp() == 24"),
            std::string::npos);
}

// A path that does not open, an empty stream, a cut GIF signature and colour-map type 1 all give
// null. The TGA after two skipped junk bytes still loads.
TEST(ImageLoad, RecognitionAndInvalidStreams) {
  EXPECT_FALSE(Image::Load(InputStream("/nonexistent/picture.png")));
  EXPECT_FALSE(Load(""));
  EXPECT_FALSE(Load("GIF87"));
  EXPECT_FALSE(Load("\x01\x01\x02"));  // colour-map type 1 is no TGA of ours
  std::string tga = MakeTga(1, 1, 24, 2, Bgr(1, 2, 3));
  InputStream in = MemoryStream("xx" + tga);
  in.SkipAhead(2);
  ImagePtr image(Image::Load(in));
  ASSERT_TRUE(image);  // recognition peeks at the current position
  EXPECT_EQ(Px(*image, 0, 0), (std::vector<int>{1, 2, 3}));
}

// The loaders' table: each format's file is recognised by its own row alone,
// and every row has a file here, so a new format comes with one.
TEST(ImageLoad, EachFormatOfTheTableKnowsItsOwnFilesOnly) {
  // Image::Formats exposes the loader table. Each of its entries needs a sample here, and FormatOf
  // must return that same entry. Its load must also succeed, and no other entry's sniff may accept
  // the file.
  const std::map<std::string, std::string> files = {
      {"BMP", MakeBmp(1, 1, 24, "", Bgr(1, 2, 3) + std::string(1, '\0'))},
      {"GIF", MakeGif(GifSpec{1, 1, {0}})},
      {"JPEG", MakeJpeg(8, 8, 3, std::vector<unsigned char>(8 * 8 * 3, 50))},
      {"TGA", MakeTga(1, 1, 24, 2, Bgr(1, 2, 3))},
      {"PNG", MakePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3})},
  };
  size_t count;
  const ImageFormat* formats = Image::Formats(&count);
  EXPECT_EQ(count, files.size());
  for (size_t i = 0; i < count; i++) {
    auto file = files.find(formats[i].name);
    ASSERT_NE(file, files.end()) << formats[i].name << " has no file here";
    EXPECT_EQ(Image::FormatOf(MemoryStream(file->second)), &formats[i]) << file->first;
    ImagePtr image(formats[i].load(MemoryStream(file->second)));
    EXPECT_TRUE(image) << file->first;
    for (size_t j = 0; j < count; j++)
      if (j != i)
        EXPECT_FALSE(formats[j].sniff(MemoryStream(file->second)))
            << file->first << " as " << formats[j].name;
  }
  EXPECT_EQ(Image::FormatOf(MemoryStream("nothing")), nullptr);
}

// ---- Damaged inputs: never a memory error ----

enum Outcome { kImage = 1, kNull = 2, kFatal = 4 };

// A non-empty fatal text replaces whatever result was set, and each outcome is a separate bit.
// Masks of allowed outcomes can then be tested with &.
int Outcome_Of(const std::string& bytes) {
  int result = 0;
  std::string fatal = FatalTextOf([&] { result = Load(bytes) ? kImage : kNull; });
  return fatal.empty() ? result : kFatal;
}

TEST(DamagedInputs, TruncatedAndCorruptedFilesOfEveryFormat) {
  std::string pal;
  for (int i = 0; i < 256; i++) pal += Pal(i, i, i);
  GifSpec gif{23, 9, {}};
  gif.palette_bits = 4;
  gif.min_code_size = 4;
  gif.interlaced = true;
  gif.transparent = 3;
  for (int i = 0; i < 23 * 9; i++) gif.indexes.push_back((i * i) % 16);
  std::vector<unsigned char> rgb(13 * 11 * 3);
  for (size_t i = 0; i < rgb.size(); i++) rgb[i] = (unsigned char)(i * 31);
  std::string tga_rle = MakeTga(5, 3, 24, 10, "\x84" + Bgr(1, 2, 3) + "\x09" + std::string(30, 'q'));
  // The masks differ by format. A cut BMP must give null, a cut BMP, GIF or JPEG may also still
  // load, a cut TGA may be fatal, and a cut PNG may give any of the three.
  struct Fixture {
    const char* what;
    std::string file;
    int truncated_allowed;  // outcomes allowed for a truncated copy
    int corrupted_allowed;
  } fixtures[] = {
      {"bmp 24", MakeBmp(5, 3, 24, "", std::string(48, 'a')), kNull, kImage | kNull},
      {"bmp 16 fields", MakeBmp(3, 2, 16, "", std::string(16, 'b'), 3,
                                Le32(0xf800) + Le32(0x7e0) + Le32(0x1f) + Le32(0)),
       kNull, kImage | kNull},
      {"bmp 4", MakeBmp(7, 2, 4, pal.substr(0, 64), std::string(8, '\x5a')), kNull, kImage | kNull},
      {"bmp rle8", MakeBmp(6, 4, 8, pal, std::string("\x05\x01\x00\x00\x00\x04\x01\x02\x03\x04\x00\x02\x01\x01\x03\x09\x00\x01", 18), 1),
       kNull | kImage, kImage | kNull},
      {"bmp rle4", MakeBmp(6, 4, 4, pal.substr(0, 64), std::string("\x05\x12\x00\x00\x00\x05\x12\x34\x50\x00\x00\x01", 12), 2),
       kNull | kImage, kImage | kNull},
      {"gif", MakeGif(gif), kNull | kImage, kImage | kNull},
      {"jpeg", MakeJpeg(13, 11, 3, rgb), kNull | kImage, kImage | kNull},
      {"tga", MakeTga(5, 3, 32, 2, std::string(60, 'c')), kNull | kFatal, kImage | kNull | kFatal},
      {"tga rle", tga_rle, kNull | kFatal,  // null while too short to recognise
       kImage | kNull | kFatal},
            // The end chunk is never read: losing only it still gives the picture.
      {"png", MakePng(13, 11, PNG_COLOR_TYPE_RGB, 8, rgb), kNull | kFatal | kImage,
       kImage | kNull | kFatal},
      {"png palette", MakePng(4, 4, PNG_COLOR_TYPE_PALETTE, 2, std::vector<unsigned char>(4, 0x1b),
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 128}),
       kNull | kFatal | kImage, kImage | kNull | kFatal},
  };
  std::mt19937 random(1234);
  for (const Fixture& f : fixtures) {
    ASSERT_EQ(Outcome_Of(f.file), kImage) << f.what;
    // Every prefix from 0 bytes up to one byte short is loaded.
    for (size_t length = 0; length < f.file.size(); length++)
      EXPECT_NE(Outcome_Of(f.file.substr(0, length)) & f.truncated_allowed, 0) << f.what << " " << length;
    // 300 seeded rounds each change 1 to 4 bytes. Every third round writes random values, and the
    // other rounds flip one bit.
    for (int round = 0; round < 300; round++) {
      std::string bad = f.file;
      int flips = 1 + random() % 4;
      for (int i = 0; i < flips; i++) {
        size_t at = random() % bad.size();
        bad[at] = round % 3 == 0 ? char(random()) : char(bad[at] ^ (1 << (random() % 8)));
      }
      EXPECT_NE(Outcome_Of(bad) & f.corrupted_allowed, 0) << f.what << " round " << round;
    }
  }
}

}  // namespace
