// In-memory pictures padded to powers of two for texture upload, and the
// table of loaders that recognise their formats by content.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Base.h"
#include "InputStream.h"

class Image;

// One picture format: how its data is told from others' and loaded.
struct ImageFormat {
  const char* name;                // "BMP", "GIF", "JPEG", "TGA", "PNG"
  bool (*sniff)(InputStream in);   // peeks at the stream's first bytes only
  Image* (*load)(InputStream in);  // null for data the loader refuses
};

// Channels by depth: 8 alpha (white), 16 luminance+alpha, 24 RGB, 32 RGBA.
class Image {
 public:
  // Copies tightly packed rows into the padded layout.
  Image(const unsigned char* pixels, int width, int height, int bpp);
  // All bytes zero.
  Image(int width, int height, int bpp);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static unsigned NextPow2(unsigned n);
  // Whether an image of this size may be made at all: sides up to 65536 and
  // a padded block of at most kMaxBytes. Loaders refuse anything larger.
  static bool SizeAllowed(int64_t width, int64_t height, int bpp);
  static const int64_t kMaxBytes = int64_t(1) << 28;

  int GetBpp() const { return bpp_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetInternalWidth() const { return internal_width_; }
  int GetInternalHeight() const { return internal_height_; }
  const unsigned char* GetPixels() const { return data_; }
  unsigned char* GetPixels() { return data_; }
  unsigned char* GetPixel(int x, int y) {
    return data_ + ((int64_t)y * internal_width_ + x) * (bpp_ / 8);
  }
  const unsigned char* GetPixel(int x, int y) const {
    return data_ + ((int64_t)y * internal_width_ + x) * (bpp_ / 8);
  }

  // Null for an invalid stream, an unknown format or data the loader refuses.
  static Image* Load(InputStream in);
  // Loads a 24-bit picture and makes the colours near key transparent (32 bits).
  static Image* Load(InputStream in, const Color& key, int tolerance);
  static Image* AdjustedImage(const Image* source, int width, int height, int bpp);
  // Gives fully transparent pixels the mean colour around them, so filtering
  // at the edge of an opaque area does not bleed a stray colour in.
  void SmoothTransparentColors();

  // The formats Load knows, in the order it tries them: a new format is a
  // row of this table (Image.cpp), read by the loader, its tests and the
  // pictures' fuzz target.
  static const ImageFormat* Formats(size_t* count);
  // The first format that recognises the stream's data; null for none.
  static const ImageFormat* FormatOf(InputStream in);

 private:
  static bool IsBmp(InputStream in);
  static bool IsGif(InputStream in);
  static bool IsJpg(InputStream in);
  static bool IsTga(InputStream in);
  static bool IsPng(InputStream in);
  static Image* LoadBmp(InputStream in);
  static Image* LoadGif(InputStream in);
  static Image* LoadJpg(InputStream in);
  static Image* LoadTga(InputStream in);
  static Image* LoadPng(InputStream in);

  void Allocate(int width, int height, int bpp);

  unsigned char* data_;
  int width_;
  int height_;
  int internal_width_;
  int internal_height_;
  int bpp_;
};
