/*
 * Shows textures as frames. PictureFrame keeps a texture, whether it owns it, and a tint colour;
 * each constructor borrows, builds or loads the texture and Init records it, while a failed load
 * records only the colour and skips Init. ImageFrame takes the largest size the offer allows at
 * the image's aspect ratio and draws it once; TiledTextureFrame takes the offered size and repeats
 * the image over it.
 */
#include "VundFramePictures.h"

#include "Image.h"
#include "OpenGl.h"

// ---- PictureFrame ----

PictureFrame::PictureFrame(const Texture* texture, const Color& color) {
  // The texture is borrowed, so it is not deleted with the frame.
  Init(texture, false, color);
}

PictureFrame::PictureFrame(const Image* image, const Color& color) {
  ASSERT(image != 0);
  // A texture built here is owned and deleted by the destructor.
  Init(new Texture(image, GL_LINEAR, GL_LINEAR), true, color);
}

PictureFrame::PictureFrame(InputStream in, const Color& color) {
  Texture* texture = Texture::Load(in, GL_LINEAR, GL_LINEAR);
  if (texture == nullptr) {
    color_ = color;  // left empty
    return;
  }
  Init(texture, true, color);
}

PictureFrame::PictureFrame(InputStream in, const Color& key, int tolerance,
                           const Color& color) {
  Texture* texture = Texture::Load(in, key, tolerance, GL_LINEAR, GL_LINEAR);
  if (texture == nullptr) {
    color_ = color;
    return;
  }
  Init(texture, true, color);
}

PictureFrame::~PictureFrame() {
  if (owns_texture_) delete texture_;
}

void PictureFrame::Init(const Texture* texture, bool owns_texture, const Color& color) {
  ASSERT(texture != 0);
  texture_ = texture;
  owns_texture_ = owns_texture;
  color_ = color;
}

bool PictureFrame::HasPicture() const {
  // An image of zero width or height counts as no picture, so both frame types take no space and
  // draw nothing.
  return texture_ != nullptr && texture_->GetImage()->GetWidth() > 0 &&
         texture_->GetImage()->GetHeight() > 0;
}

// ---- ImageFrame ----

void ImageFrame::RecomputeSize(int width, int height) {
  if (!HasPicture()) {
    width_ = height_ = 0;
    return;
  }
  const Image* image = texture_->GetImage();
  // A 200 by 100 image passes a ratio of 2.0.
  SetToMaxSize(width, height, float(image->GetWidth()) / float(image->GetHeight()));
}

void ImageFrame::Render() const {
  if (!HasPicture() || width_ <= 0 || height_ <= 0) return;
  const Image* image = texture_->GetImage();
  // The image can fill only part of its texture, so the far coordinates stop at its share: 100
  // pixels in 128 gives 0.78125.
  GlUtils2d::RenderTexture(x_, y_, x_ + width_ - 1, y_ + height_ - 1, 0, 0,
                           float(image->GetWidth()) / float(image->GetInternalWidth()),
                           float(image->GetHeight()) / float(image->GetInternalHeight()), true,
                           texture_, color_);
}

// ---- TiledTextureFrame ----

void TiledTextureFrame::RecomputeSize(int width, int height) {
  if (HasPicture())
    VundFrame::RecomputeSize(width, height);
  else
    width_ = height_ = 0;
}

std::vector<TiledTextureFrame::Tile> TiledTextureFrame::GetTiles(int width, int height,
                                                                 int image_width,
                                                                 int image_height,
                                                                 int internal_width,
                                                                 int internal_height) {
  std::vector<Tile> tiles;
  if (width <= 0 || height <= 0 || image_width <= 0 || image_height <= 0) return tiles;
  // When the image fills its texture, one tile with coordinates past 1 repeats it: 250 pixels over
  // a 100-pixel image give 2.5.
  if (image_width == internal_width && image_height == internal_height) {
    tiles.push_back({0, 0, width - 1, height - 1, 0, 0, float(width) / float(image_width),
                     float(height) / float(image_height), true});
    return tiles;
  }
  float tu = float(image_width) / float(internal_width);
  float tv = float(image_height) / float(internal_height);
  // Otherwise each copy is its own tile, and edge tiles take part of the image: width 250 with a
  // 100-pixel image in 128 gives tiles at 0, 100 and 200, the last 50 wide with a far coordinate
  // of 0.78125 * 0.5 = 0.390625.
  for (int y = 0; y < height; y += image_height) {
    int h = std::min(image_height, height - y);
    for (int x = 0; x < width; x += image_width) {
      int w = std::min(image_width, width - x);
      tiles.push_back({x, y, x + w - 1, y + h - 1, 0, 0, tu * float(w) / float(image_width),
                       tv * float(h) / float(image_height), false});
    }
  }
  return tiles;
}

void TiledTextureFrame::Render() const {
  if (!HasPicture()) return;
  const Image* image = texture_->GetImage();
  // Tile corners are relative to the frame and are offset by its position.
  for (const Tile& t : GetTiles(width_, height_, image->GetWidth(), image->GetHeight(),
                                image->GetInternalWidth(), image->GetInternalHeight()))
    GlUtils2d::RenderTexture(x_ + t.x1, y_ + t.y1, x_ + t.x2, y_ + t.y2, t.tu1, t.tv1, t.tu2,
                             t.tv2, !t.repeat, texture_, color_);
}
