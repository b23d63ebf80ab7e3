// The real window on its own virtual display: a frame step that lays out,
// clips and draws the frame tree in depth order, and a new context.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "Vund/source/Image.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/Os.h"
#include "Vund/source/VundWindow.h"

namespace {

// A filled box of one colour.
class BoxFrame : public VundFrame {
 public:
  BoxFrame(int w, int h, Color c) : w_(w), h_(h), color_(c) {}
  void RecomputeSize(int, int) override {
    width_ = w_;
    height_ = h_;
  }
  void Render() const override {
    glColor4f(color_.r, color_.g, color_.b, color_.a);
    GlUtils2d::FillRectangle(x_, y_, x_ + width_ - 1, y_ + height_ - 1);
  }
  int w_, h_;
  Color color_;
};

// Drawn last: reads the back buffer before the swap.
class ProbeFrame : public VundFrame {
 public:
  void RecomputeSize(int w, int h) override {
    width_ = w;
    height_ = h;
  }
  void Render() const override {
    pixels.assign(size_t(width_) * height_ * 4, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // Window pixel (x, y), y down, as 0xRRGGBB.
  unsigned At(int x, int y) const {
    const unsigned char* p = &pixels[(size_t(height_ - 1 - y) * width_ + x) * 4];
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  mutable std::vector<unsigned char> pixels;
};

class WindowGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Os::Init();
    window_ = new VundWindow;
    ASSERT_TRUE(window_->Create(200, 150, false, VundWindowSettings()));
    probe_ = new ProbeFrame;
    window_->AddFrame(probe_, 0, 0, 0, 0, 1000000);
  }
  void TearDown() override {
    delete window_;
    Os::ShutDown();
  }
  void Step() {
    Os::Think();
    window_->Think(16);
  }
  VundWindow* window_;
  ProbeFrame* probe_;
};

const unsigned kRed = 0xff0000, kBlue = 0x0000ff, kBlack = 0;

TEST_F(WindowGlTest, DrawsTheTreeInDepthOrderInPixelCoordinates) {
  // Red at the top left, blue overlapping it from (50, 50), both 100 square.
  ListId red = window_->AddFrame(new BoxFrame(100, 100, Color::Red), 0, 0, 0, 0, 0);
  window_->AddFrame(new BoxFrame(100, 100, Color::Blue), 0.25f, 1.0f / 3, 0, 0, 1);
  Step();
  ASSERT_EQ(probe_->GetWidth(), 200);
  EXPECT_EQ(probe_->At(0, 0), kRed);
  EXPECT_EQ(probe_->At(49, 49), kRed);
  EXPECT_EQ(probe_->At(75, 75), kBlue);
  EXPECT_EQ(probe_->At(149, 149), kBlue);
  EXPECT_EQ(probe_->At(150, 20), kBlack);
  window_->MoveFrame(red, 2);
  Step();
  EXPECT_EQ(probe_->At(75, 75), kRed);
  EXPECT_EQ(probe_->At(120, 120), kBlue);
}

TEST_F(WindowGlTest, ChildrenOutsideTheClipAreNotDrawn) {
  // A container that may draw only in the window's left half.
  class LeftHalf : public MultiParentFrame {
   public:
    void SetPosition(int x, int y, int, int, int, int) override {
      MultiParentFrame::SetPosition(x, y, 0, 0, 99, 149);
    }
  };
  LeftHalf* left = new LeftHalf;
  left->AddChild(new BoxFrame(40, 40, Color::Red));
  LeftHalf* right = new LeftHalf;
  BoxFrame* outside = new BoxFrame(40, 40, Color::Red);
  right->AddChild(outside);
  window_->AddFrame(left, 0, 0, 0, 0, 0);
  window_->AddFrame(right, 0.6f, 0, 0, 0, 0);
  Step();
  EXPECT_EQ(outside->GetX(), 120);
  EXPECT_EQ(outside->GetClipX2(), 99);
  EXPECT_FALSE(outside->IsPointVisible(130, 10));
  EXPECT_EQ(probe_->At(10, 10), kRed);
  EXPECT_EQ(probe_->At(130, 10), kBlack);
}

TEST_F(WindowGlTest, ANewContextKeepsDrawing) {
  window_->AddFrame(new BoxFrame(20, 20, Color::Blue), 0, 0, 0, 0, 0);
  Step();
  EXPECT_EQ(probe_->At(5, 5), kBlue);
  VundWindowSettings stencil;
  stencil.stencil_bits = 8;
  ASSERT_TRUE(window_->Create(200, 150, false, stencil));
  Step();
  EXPECT_EQ(probe_->At(5, 5), kBlue);
  EXPECT_EQ(probe_->At(100, 100), kBlack);
}

// A texture drawn over the frame's rectangle.
class TextureFrame : public VundFrame {
 public:
  explicit TextureFrame(const Texture* t) : texture_(t) {}
  void RecomputeSize(int, int) override { width_ = height_ = 40; }
  void Render() const override {
    GlUtils2d::RenderTexture(x_, y_, x_ + width_ - 1, y_ + height_ - 1, 0, 0, 1, 1, true,
                             texture_, Color::White);
  }
  const Texture* texture_;
};

// 4 x 4: the left half red, the right half green.
Image* HalvesImage() {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      rgb.push_back(x < 2 ? 255 : 0);
      rgb.push_back(x < 2 ? 0 : 255);
      rgb.push_back(0);
    }
  return new Image(rgb.data(), 4, 4, 24);
}

const unsigned kGreen = 0x00ff00;

TEST_F(WindowGlTest, RegisteredTexturesAreUploadedWithEveryContext) {
  // A texture made before any window: only the window's upload gives it a name.
  delete window_;
  std::unique_ptr<Image> image(HalvesImage());
  Texture texture(image.get(), GL_NEAREST, GL_NEAREST);
  EXPECT_EQ(texture.GetGlIdUnchecked(), 0u);
  window_ = new VundWindow;
  ASSERT_TRUE(window_->Create(200, 150, false, VundWindowSettings()));
  probe_ = new ProbeFrame;
  window_->AddFrame(probe_, 0, 0, 0, 0, 1000000);
  window_->AddFrame(new TextureFrame(&texture), 0.5f, 0, 0, 0, 0);
  for (int round = 0; round < 2; round++) {
    ASSERT_NE(texture.GetGlIdUnchecked(), 0u) << round;
    Step();
    EXPECT_EQ(probe_->At(101, 1), kRed) << round;
    EXPECT_EQ(probe_->At(119, 39), kRed) << round;
    EXPECT_EQ(probe_->At(120, 0), kGreen) << round;
    EXPECT_EQ(probe_->At(139, 39), kGreen) << round;
    EXPECT_EQ(probe_->At(140, 20), kBlack) << round;
    EXPECT_EQ(probe_->At(120, 40), kBlack) << round;
    // A new context: the window drops the name and uploads again.
    ASSERT_TRUE(window_->Create(200, 150, false, VundWindowSettings()));
  }
  window_->ClearFrames();
  probe_ = nullptr;
}

}  // namespace
