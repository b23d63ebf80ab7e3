/*
 * Writes a Shot to disk as an 8-bit RGBA PNG with libpng's row interface, and reads one back
 * through the simplified png_image interface. Writing reports false when the file does not open or
 * libpng fails. Reading decodes any PNG to 8-bit RGBA but reports false unless the file already
 * held that format.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>

bool WritePng(const Shot& shot, const std::string& path) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on a write error; the structures and file are released and false
  // returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < shot.height; y++)
    png_write_row(png, const_cast<unsigned char*>(shot.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(f);
  return true;
}

bool ReadPng(const std::string& path, Shot* out) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The file's own format is noted before the library is asked to convert to RGBA, so another
  // format still decodes but yields false.
  bool rgba8 = image.format == PNG_FORMAT_RGBA;
  image.format = PNG_FORMAT_RGBA;
  out->width = int(image.width);
  out->height = int(image.height);
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) && rgba8;
}
