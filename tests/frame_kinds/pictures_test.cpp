// Pictures: fitting the aspect, tiling without the padding, and pictures
// that are empty (a zero side, data that does not load).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "sized_window.h"
#include "Vund/source/Image.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/VundFramePictures.h"

namespace {

// The text is copied without its terminating null into a malloc buffer, and the stream controller
// is given ownership of it through its last argument.
InputStream Bytes(const char* text) {
  size_t n = strlen(text);
  void* copy = malloc(n);  // the stream frees it
  memcpy(copy, text, n);
  return InputStream(new MemoryInputStreamController(copy, n, true));
}

}  // namespace

using Pictures = SizedWindowTest;

// An ImageFrame scales the picture by the smaller ratio of offer to image. 200 x 100 in 100 x 100
// scales by 0.5 to 100 x 50. In 400 x 100 it scales by 1 and stays 200 x 100. 100 x 300 in 90 x 90
// scales by 0.3 to 30 x 90. A TiledTextureFrame takes the whole offer. An image with a zero side
// makes both frames 0 x 0 and leaves no picture.
TEST_F(Pictures, FitTheirAspectOrAreEmpty) {
  struct Case {
    int image_w, image_h;
    int offer_w, offer_h;
    int w, h;
  };
  Case cases[] = {
      {200, 100, 100, 100, 100, 50},
      {200, 100, 400, 100, 200, 100},
      {100, 300, 90, 90, 30, 90},
      {0, 100, 100, 100, 0, 0},  // a zero side: nothing to fit
      {100, 0, 100, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.image_w << " x " << c.image_h);
    Image image(c.image_w, c.image_h, 32);
    ImageFrame frame(&image);
    frame.UpdateSize(c.offer_w, c.offer_h);
    EXPECT_EQ(frame.GetWidth(), c.w);
    EXPECT_EQ(frame.GetHeight(), c.h);
    TiledTextureFrame tiled(&image);
    tiled.UpdateSize(c.offer_w, c.offer_h);
    bool empty = c.image_w == 0 || c.image_h == 0;
    EXPECT_EQ(tiled.GetWidth(), empty ? 0 : c.offer_w);
    EXPECT_EQ(tiled.GetHeight(), empty ? 0 : c.offer_h);
    EXPECT_EQ(tiled.HasPicture(), !empty);
  }
}

// Each loading constructor, with and without the extra color and number, is given bytes that are
// not a picture. Each must end with no texture and no picture, and size to 0 x 0.
TEST_F(Pictures, DataThatDoesNotLoadLeavesTheFrameEmpty) {
  std::vector<std::unique_ptr<PictureFrame>> frames;
  frames.emplace_back(new ImageFrame(Bytes("not a picture")));
  frames.emplace_back(new ImageFrame(Bytes("not a picture"), Color::Black, 10));
  frames.emplace_back(new TiledTextureFrame(Bytes("not a picture")));
  frames.emplace_back(new TiledTextureFrame(Bytes("not a picture"), Color::Black, 10));
  for (auto& frame : frames) {
    SCOPED_TRACE(frame->GetType());
    EXPECT_EQ(frame->GetTexture(), nullptr);
    EXPECT_FALSE(frame->HasPicture());
    frame->UpdateSize(100, 100);
    EXPECT_EQ(frame->GetWidth(), 0);
    EXPECT_EQ(frame->GetHeight(), 0);
    frame->Render();  // draws nothing, so needs no context
  }
}

TEST(Tiles, OnlyThePictureShows) {
  struct Case {
    const char* name;
    int w, h, image_w, image_h, internal_w, internal_h;
    size_t count;
    TiledTextureFrame::Tile last;
  };
  Case cases[] = {
      // A texture the size of its picture repeats in one quad.
      {"32 x 32 over 100 x 50", 100, 50, 32, 32, 32, 32, 1,
       {0, 0, 99, 49, 0, 0, 3.125f, 1.5625f, true}},
      // Padded: a clamped quad per copy, the last ones cut.
      {"24 x 20 over 50 x 30", 50, 30, 24, 20, 32, 32, 6,
       {48, 20, 49, 29, 0, 0, 0.0625f, 0.3125f, false}},
      {"24 x 20 over 48 x 40", 48, 40, 24, 20, 32, 32, 4,
       {24, 20, 47, 39, 0, 0, 0.75f, 0.625f, false}},
      {"an empty frame", 0, 30, 24, 20, 32, 32, 0, {}},
      {"a zero side", 50, 30, 0, 20, 4, 32, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TiledTextureFrame::Tile> tiles = TiledTextureFrame::GetTiles(
        c.w, c.h, c.image_w, c.image_h, c.internal_w, c.internal_h);
    ASSERT_EQ(tiles.size(), c.count);
    // With no tiles there is no first or last tile to inspect.
    if (tiles.empty()) continue;
    EXPECT_EQ(tiles[0].x1, 0);
    EXPECT_EQ(tiles[0].y1, 0);
    const TiledTextureFrame::Tile& t = tiles.back();
    EXPECT_EQ(std::vector<int>({t.x1, t.y1, t.x2, t.y2}),
              std::vector<int>({c.last.x1, c.last.y1, c.last.x2, c.last.y2}));
    // Every tile checked starts at the texture's origin, so only its far corner varies with how
    // much of the copy fits.
    EXPECT_FLOAT_EQ(t.tu1, 0);
    EXPECT_FLOAT_EQ(t.tv1, 0);
    EXPECT_FLOAT_EQ(t.tu2, c.last.tu2);
    EXPECT_FLOAT_EQ(t.tv2, c.last.tv2);
    EXPECT_EQ(t.repeat, c.last.repeat);
  }
}
