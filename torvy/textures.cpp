/*
 * Wraps a loaded image and its GL texture so scripts can draw a picture and read its pixels.
 * GetTex loads the image and builds both objects. SetTexture and SetNoTex switch fixed-function
 * texturing on and off, and each leaves the model-view matrix current. GetPixel reads the kept
 * image after checking the point with Contains, while tex_get_pixel throws an error for an
 * out-of-range point instead of failing that check.
 */
#include "textures.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

#include "Vund/source/Image.h"
#include "Vund/source/InputStream.h"
#include "Vund/source/OpenGl.h"
#include "debug.h"
#include "game_files.h"

int WrappedTex::GetWidth() const { return image_->GetWidth(); }
int WrappedTex::GetHeight() const { return image_->GetHeight(); }
int WrappedTex::GetInternalWidth() const { return image_->GetInternalWidth(); }
int WrappedTex::GetInternalHeight() const { return image_->GetInternalHeight(); }

bool WrappedTex::Contains(int x, int y) const {
  // Bounds are the picture's own size, not the padded internal size, so padding texels never
  // count.
  return x >= 0 && y >= 0 && x < image_->GetWidth() && y < image_->GetHeight();
}

uint32_t WrappedTex::GetPixel(int x, int y) const {
  CHECK(Contains(x, y));
  const unsigned char* p = image_->GetPixel(x, y);
  uint32_t value = 0;
  // Bytes are read from the last down, so p[0] ends lowest: a 24-bit pixel with bytes 10 20 30
  // (hex) gives 0x302010.
  for (int i = image_->GetBpp() / 8 - 1; i >= 0; i--) value = value * 256 + p[i];
  return value;
}

void WrappedTex::SetTexture() const {
  GLuint name = Texture::GetGlId(texture_);  // passes the text gate
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // Shifts texture coordinates by half a texel of the padded size, e.g. -0.5/256 for an internal
  // width of 256.
  glTranslatef(-0.5f / float(GetInternalWidth()), -0.5f / float(GetInternalHeight()), 0);
  glMatrixMode(GL_MODELVIEW);
  // Magnification is set to nearest on every bind, whatever filter the texture was made with.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

std::ostream& operator<<(std::ostream& out, const WrappedTex& tex) {
  return out << "<texture \"" << tex.GetName() << ">";
}

WrappedTex* GetTex(const std::string& name) {
  Image* image = nullptr;
  find_game_file(GameFile::kPicture, name, [&](const std::string& path) {
    image = Image::Load(InputStream(path));
    return image != nullptr;
  });
  if (image == nullptr) return nullptr;
  Texture* texture = new Texture(image, GL_LINEAR, GL_LINEAR);
  return new WrappedTex(texture, image, name);
}

void SetNoTex() {
  const GlContextState::EngineGl gate(GlContextState::EngineGl::kCloseText);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

uint32_t tex_get_pixel(const WrappedTex& tex, int x, int y) {
  if (!tex.Contains(x, y))
    throw std::out_of_range("GetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(tex.GetWidth()) + " x " +
                            std::to_string(tex.GetHeight()) + " picture");
  return tex.GetPixel(x, y);
}
