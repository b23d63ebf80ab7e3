// Frames drawn in a real window on a virtual display: the scissor state
// around clipped frames, tiles of a padded texture, and the window frame
// with a title, an input box and an arrow in the default style.
// FRAME_SHOT=file.png keeps the window frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "png_shot.h"
#include "Vund/source/Font.h"
#include "Vund/source/Image.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameBoxes.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFramePictures.h"
#include "Vund/source/VundFrameSimple.h"
#include "Vund/source/VundFrameTables.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "Vund/source/VundWindowGl.h"
#include "test_font.h"

namespace {

const int kW = 400, kH = 300;

struct Scissor {
  bool on;
  std::vector<int> box;
  // The box of a switched-off test does not matter.
  bool operator==(const Scissor& o) const { return on == o.on && (!on || box == o.box); }
};

Scissor ReadScissor() {
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  return {glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, {box[0], box[1], box[2], box[3]}};
}

std::ostream& operator<<(std::ostream& os, const Scissor& s) {
  return os << (s.on ? "on " : "off ") << s.box[0] << "," << s.box[1] << " " << s.box[2]
            << "x" << s.box[3];
}

// Records the scissor state it is drawn under and paints all it may.
class Probe : public VundFrame {
 public:
  Probe(int w, int h, const Color& color) : w_(w), h_(h), color_(color) {}
  void RecomputeSize(int, int) override {
    width_ = w_;
    height_ = h_;
  }
  void Render() const override {
    seen.push_back(ReadScissor());
    glColor4f(color_.r, color_.g, color_.b, color_.a);
    GlUtils2d::FillRectangle(0, 0, kW - 1, kH - 1);
  }
  mutable std::vector<Scissor> seen;

 private:
  int w_, h_;
  Color color_;
};

int CountPixels(const Shot& s, int x1, int y1, int x2, int y2,
                bool (*match)(const unsigned char*)) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += match(s.At(x, y)) ? 1 : 0;
  return n;
}

bool IsRed(const unsigned char* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; }
bool IsGreen(const unsigned char* p) { return p[1] > 200 && p[0] < 50 && p[2] < 50; }

class FramesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    System::Init();
    ASSERT_TRUE(window()->Create(kW, kH, false, VundWindowSettings()));
    ASSERT_TRUE(GlDataManager::IsContextLive());  // the window uploads what is registered
  }
  void TearDown() override { System::ShutDown(); }
  // Lays the frame out at (x, y) with the window's clip and draws it alone.
  void Draw(VundFrame* frame, int x, int y) {
    bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);  // so that the clear reaches everything
    glClearColor(0, 0, 0, 1);
    VundWindowGl::BeginFrame(kW, kH, false);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    frame->UpdateSize(kW, kH);
    frame->SetPosition(x, y, 0, 0, kW - 1, kH - 1);
    frame->Render();
  }
};

}  // namespace

TEST_F(FramesGl, NestedClippedFramesNestTheirScissorBoxes) {
  // outer (fixed to 100,50 - 139,89) > [outer probe, padded inner (at +20)
  // > inner probe 50 x 40, after probe]
  Probe* outer_probe = new Probe(80, 60, Color::Red);
  Probe* inner_probe = new Probe(50, 40, Color::Green);
  Probe* after = new Probe(1, 1, Color(0, 0, 0, 0));
  MultiParentFrame* group = new MultiParentFrame;
  group->AddChild(outer_probe);
  group->AddChild(new PaddedFrame(new ClippedFrame(inner_probe), 20));
  group->AddChild(after);
  ClippedFrame outer(group);
  outer.SetFixedClip(100, 50, 139, 89);

  for (bool already_on : {false, true}) {
    SCOPED_TRACE(already_on ? "scissor on before" : "scissor off before");
    if (already_on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, kW, kH);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    Scissor before = ReadScissor();
    outer_probe->seen.clear();
    inner_probe->seen.clear();
    after->seen.clear();
    Draw(&outer, 100, 50);
    // GL counts y from the bottom: 300 - 89 - 1 = 210.
    ASSERT_EQ(outer_probe->seen.size(), 1u);
    EXPECT_EQ(outer_probe->seen[0], (Scissor{true, {100, 210, 40, 40}}));
    ASSERT_EQ(inner_probe->seen.size(), 1u);
    EXPECT_EQ(inner_probe->seen[0], (Scissor{true, {120, 210, 20, 20}}));
    ASSERT_EQ(after->seen.size(), 1u);
    EXPECT_EQ(after->seen[0], outer_probe->seen[0]);
    EXPECT_EQ(ReadScissor(), before);

    glDisable(GL_SCISSOR_TEST);
    Shot shot = ReadBackBuffer(kW, kH);
    EXPECT_EQ(CountPixels(shot, 0, 0, kW - 1, kH - 1, IsGreen), 20 * 20);
    EXPECT_EQ(CountPixels(shot, 120, 70, 139, 89, IsGreen), 20 * 20);
    EXPECT_EQ(CountPixels(shot, 0, 0, kW - 1, kH - 1, IsRed), 40 * 40 - 20 * 20);
  }
}

TEST_F(FramesGl, AnEmptyClippedFrameDrawsNothingAndLeavesTheScissorAlone) {
  Probe* probe = new Probe(50, 40, Color::Green);
  ClippedFrame frame(probe);
  frame.SetFixedClip(500, 500, 600, 600);  // outside the window
  for (bool already_on : {false, true}) {
    if (already_on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(3, 4, 5, 6);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    Scissor before = ReadScissor();
    Draw(&frame, 10, 10);
    EXPECT_LT(frame.GetClipX2(), frame.GetClipX1());
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(ReadScissor(), before) << already_on;
  }
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(FramesGl, TilesOfAPaddedTextureShowOnlyThePicture) {
  // 5 x 5 red in an 8 x 8 texture whose padding beyond the repeated edge is
  // zero: repeating the whole texture would show it between the copies.
  std::vector<unsigned char> red(5 * 5 * 4);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
  }
  Image image(red.data(), 5, 5, 32);
  ASSERT_EQ(image.GetInternalWidth(), 8);
  TiledTextureFrame tiled(&image);
  tiled.UpdateSize(23, 17);
  tiled.SetPosition(10, 20, 0, 0, kW - 1, kH - 1);
  VundWindowGl::BeginFrame(kW, kH, false);
  tiled.Render();
  Shot shot = ReadBackBuffer(kW, kH);
  EXPECT_EQ(CountPixels(shot, 10, 20, 32, 36, IsRed), 23 * 17);
  EXPECT_EQ(CountPixels(shot, 0, 0, kW - 1, kH - 1, IsRed), 23 * 17);
}

TEST_F(FramesGl, WindowFrameWithTitleInputBoxAndArrow) {
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  InitDefaultFrameStyle(font);
  {
    InputBoxFrame* input = new InputBoxFrame(new TextFrame("typed text", gGuiTextStyle),
                                             gInputBoxView);
    ArrowFrame* arrow = new ArrowFrame(ArrowView::Right, gArrowView);
    RowFrame* row = new RowFrame(2, 0.5f, 0.5f);
    row->SetCell(0, input);
    row->SetCell(1, new RecSizeFrame(arrow, 0.08f, 0.08f));
    WindowFrame* frame =
        new WindowFrame(new MinSizeFrame(row, 0.6f, 0.3f, 0.5f, 0.5f), "Window title",
                        gWindowView);
    MultiParentFrame group;
    group.AddChild(new SolidBoxFrame(nullptr, Color(0.97f, 0.97f, 0.9f)));
    group.AddChild(new PaddedFrame(frame, 40));
    // The first frame uploads the font's glyphs, the second is the shot.
    Draw(&group, 0, 0);
    Draw(&group, 0, 0);
    Shot shot = ReadBackBuffer(kW, kH);
    const char* out = getenv("FRAME_SHOT");
    if (out != nullptr) {
      EXPECT_TRUE(WritePng(shot, out));
    }

    ASSERT_EQ(frame->GetX(), 40);
    ASSERT_EQ(frame->GetWidth(), 240 + 6);
    const PaddedFrame* title = frame->GetTitle();
    // The title bar: every row one bluish shade across the window's width
    // (but for the text), darkest near its top (the frame's 153, 153, 178),
    // lighter above that and lighter row by row down to the bar's own
    // 230, 230, 242 at its foot.
    // The bar is shaded down to the row below the title (40 + height).
    const int bar_top = 41, bar_bottom = 40 + title->GetHeight(), right = 40 + 244;
    ASSERT_GE(bar_bottom - bar_top, 6);
    std::vector<int> shade;
    for (int y = bar_top; y <= bar_bottom; y++) {
      SCOPED_TRACE(y);
      const unsigned char* c = shot.At(right - 10, y);  // beyond the title text
      EXPECT_EQ(c[1], c[0]);
      EXPECT_GT(c[2], c[0]);
      int same = 0;
      for (int x = bar_top; x <= right; x++)
        same += std::equal(c, c + 3, shot.At(x, y)) ? 1 : 0;
      EXPECT_GT(same, 244 - 80);
      shade.push_back(c[0]);
    }
    size_t darkest = std::min_element(shade.begin(), shade.end()) - shade.begin();
    EXPECT_LE(darkest, shade.size() / 3);
    EXPECT_NEAR(shade[darkest], 153, 8);
    EXPECT_GT(shade.front(), shade[darkest] + 30);
    for (size_t i = darkest + 1; i < shade.size(); i++) EXPECT_GT(shade[i], shade[i - 1]) << i;
    EXPECT_NEAR(shade.back(), 230, 8);
    // Dark title text inside the bar.
    EXPECT_GT(CountPixels(shot, 42, 42, 240, 40 + title->GetHeight() - 1,
                          [](const unsigned char* p) { return p[0] < 60 && p[1] < 60; }),
              50);
    // The input box's white inside and its text.
    EXPECT_GT(CountPixels(shot, input->GetX(), input->GetY(),
                          input->GetX() + input->GetWidth() - 1,
                          input->GetY() + input->GetHeight() - 1,
                          [](const unsigned char* p) { return p[0] == 255 && p[1] == 255; }),
              200);
    // The arrow's black triangle, in its own rectangle only.
    int arrow_pixels = CountPixels(shot, arrow->GetX(), arrow->GetY(),
                                   arrow->GetX() + arrow->GetWidth(),
                                   arrow->GetY() + arrow->GetHeight(),
                                   [](const unsigned char* p) { return p[0] < 10 && p[1] < 10; });
    EXPECT_GT(arrow_pixels, arrow->GetWidth() * arrow->GetHeight() / 5);
    // The window's inside grey (0.8) around them.
    EXPECT_GT(CountPixels(shot, 40, 40, 40 + 245, 40 + frame->GetHeight() - 1,
                          [](const unsigned char* p) { return p[0] == 204 && p[1] == 204; }),
              5000);
  }
  delete font;
}
