// RGBA pictures and the PNG files they are kept in.
#pragma once

#include <string>
#include <vector>

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first
  // Pixel (x, y) with y down.
  const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool WritePng(const Shot& shot, const std::string& path);
// An 8-bit RGBA PNG file; false when it does not read or holds another format.
bool ReadPng(const std::string& path, Shot* out);
