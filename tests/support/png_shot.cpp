/*
 * Reads the back buffer with glReadPixels and flips it, because GL returns the bottom row first
 * while a Shot keeps the top row first.
 */
#include "png_shot.h"

#include <epoxy/gl.h>

#include <algorithm>

Shot ReadBackBuffer(int width, int height) {
  Shot shot;
  shot.width = width;
  shot.height = height;
  std::vector<unsigned char> bottom_up(size_t(width) * height * 4);
  glReadBuffer(GL_BACK);
  // Alignment 1 keeps rows of any width unpadded.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  shot.rgba.resize(bottom_up.size());
  // Shot row y comes from GL row height-1-y.
  for (int y = 0; y < height; y++)
    std::copy(&bottom_up[size_t(height - 1 - y) * width * 4],
              &bottom_up[size_t(height - y) * width * 4], &shot.rgba[size_t(y) * width * 4]);
  return shot;
}
