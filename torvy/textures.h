// Pictures for scripts: a texture with its image kept for pixel reads. Every
// WrappedTex lives until the process ends (scripts hold plain references).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class Image;
class Texture;

class WrappedTex {
 public:
  WrappedTex(Texture* texture, Image* image, const std::string& name)
      : texture_(texture), image_(image), name_(name) {}
  WrappedTex(const WrappedTex&) = delete;
  WrappedTex& operator=(const WrappedTex&) = delete;

  int GetWidth() const;
  int GetHeight() const;
  // The padded (power-of-two) size of the uploaded texture.
  int GetInternalWidth() const;
  int GetInternalHeight() const;

  // Whether (x, y) lies in the picture; GetPixel takes nothing else.
  bool Contains(int x, int y) const;
  // The pixel's bytes in memory order, the first in the lowest byte; the
  // bytes an image of under 32 bits lacks are 0. y counts from the top row.
  uint32_t GetPixel(int x, int y) const;

  // Binds the texture with its matrix set for drawing it texel by texel.
  void SetTexture() const;

  const std::string& GetName() const { return name_; }

 private:
  Texture* texture_;
  Image* image_;
  std::string name_;
};

// <texture "name>  (the quote after the name is not written).
std::ostream& operator<<(std::ostream& out, const WrappedTex& tex);

// The first of the picture's paths (GameFile::kPicture) that loads as an
// image of any known format; null when none does. Never freed.
WrappedTex* GetTex(const std::string& name);

// Texturing off, the texture matrix reset, the model-view matrix current.
void SetNoTex();

// GetPixel as a script calls it: a point outside the picture is a Lua error
// that names the point and the picture's size, not the check that ends the game.
uint32_t tex_get_pixel(const WrappedTex& tex, int x, int y);
