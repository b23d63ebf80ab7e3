// Pictures: one scaled to fit its aspect into the offered size, or a texture
// repeated over the frame at its own pixel size. A picture that does not load
// or has a zero side leaves the frame empty: 0 x 0, drawing nothing.
#pragma once

#include <vector>

#include "Base.h"
#include "InputStream.h"
#include "VundFrameBase.h"

class Image;
class Texture;

// The texture, whether the frame deletes it, and the tint; shared by both.
class PictureFrame : public VundFrame {
 public:
  ~PictureFrame() override;

  // Null when the picture did not load.
  const Texture* GetTexture() const { return texture_; }
  // False when there is nothing to draw: no texture, or a side of 0.
  bool HasPicture() const;
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

 protected:
  // A texture or image must be given; a stream may fail to load.
  PictureFrame(const Texture* texture, const Color& color);
  PictureFrame(const Image* image, const Color& color);
  PictureFrame(InputStream in, const Color& color);
  PictureFrame(InputStream in, const Color& key, int tolerance, const Color& color);

  void Init(const Texture* texture, bool owns_texture, const Color& color);

  const Texture* texture_ = nullptr;
  bool owns_texture_ = false;
  Color color_;
};

class ImageFrame : public PictureFrame {
 public:
  ImageFrame(const Texture* texture, const Color& color = Color::White)
      : PictureFrame(texture, color) {}
  // The image must outlive the frame.
  ImageFrame(const Image* image, const Color& color = Color::White)
      : PictureFrame(image, color) {}
  ImageFrame(InputStream in, const Color& color = Color::White) : PictureFrame(in, color) {}
  ImageFrame(InputStream in, const Color& key, int tolerance, const Color& color = Color::White)
      : PictureFrame(in, key, tolerance, color) {}

  std::string GetType() const override { return "ImageFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;
};

// Takes the offered size; one copy of the picture per picture width and
// height, the first at the top left.
class TiledTextureFrame : public PictureFrame {
 public:
  TiledTextureFrame(const Texture* texture, const Color& color = Color::White)
      : PictureFrame(texture, color) {}
  TiledTextureFrame(const Image* image, const Color& color = Color::White)
      : PictureFrame(image, color) {}
  TiledTextureFrame(InputStream in, const Color& color = Color::White)
      : PictureFrame(in, color) {}
  TiledTextureFrame(InputStream in, const Color& key, int tolerance,
                    const Color& color = Color::White)
      : PictureFrame(in, key, tolerance, color) {}

  std::string GetType() const override { return "TiledTextureFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  // One quad of the tiling: pixels from the frame's top left, inclusive,
  // and texture coordinates.
  struct Tile {
    int x1, y1, x2, y2;
    float tu1, tv1, tu2, tv2;
    bool repeat;
  };
  // A texture the size of its picture repeats in one quad; a padded one
  // (sides not powers of two) gets a clamped quad per copy so that its
  // padding never shows.
  static std::vector<Tile> GetTiles(int width, int height, int image_width, int image_height,
                                    int internal_width, int internal_height);
};
