// Builders for small image files of every format the loaders read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Vund/source/InputStream.h"

std::string Le16(unsigned v);
std::string Le32(uint32_t v);

// A BMP with a 40-byte (or 12-byte core) header; data are the file's rows.
std::string MakeBmp(int width, int height, int depth, const std::string& palette,
                    const std::string& data, uint32_t compression = 0,
                    const std::string& masks = "", int header = 40);

struct GifSpec {
  int width, height;
  std::vector<unsigned char> indexes;  // row order of the picture
  int palette_bits = 2;                // global table of 2^bits entries
  int background = 0;
  int transparent = -1;                // graphic control block when >= 0
  bool interlaced = false;
  int min_code_size = 2;
  bool clear_when_full = true;
};
std::string MakeGif(const GifSpec& spec);
// The colour of palette entry i in MakeGif's palettes.
void GifColor(int i, unsigned char rgb[3]);

std::string MakeTga(int width, int height, int depth, int type, const std::string& data,
                    const std::string& id = "");

// components: 1 grey, 3 RGB, 4 CMYK; pixels tightly packed.
std::string MakeJpeg(int width, int height, int components, const std::vector<unsigned char>& px,
                     bool progressive = false);

// color_type and bit_depth as libpng names them; rows tightly packed at that depth.
// trans: a palette image's alpha per entry; trans_color: the one transparent
// colour of a grey (one value) or RGB (three) image, at the image's depth.
std::string MakePng(int width, int height, int color_type, int bit_depth,
                    const std::vector<unsigned char>& px,
                    const std::vector<unsigned char>& palette = {},
                    const std::vector<unsigned char>& trans = {}, bool interlaced = false,
                    const std::vector<int>& trans_color = {});

InputStream MemoryStream(const std::string& bytes);
