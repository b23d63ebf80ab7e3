// One frame of every widget in the default style on a real window, read back
// and checked for the colours of their looks. WIDGET_SHOT=file.png keeps it
// (MENU_SHOT=file.png the menus' picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "png_shot.h"
#include "Vund/source/Font.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameMaxSize.h"
#include "Vund/source/VundFrameMenus.h"
#include "Vund/source/VundFramePrompts.h"
#include "Vund/source/VundFrameScrolling.h"
#include "Vund/source/VundFrameSliders.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "test_font.h"

namespace {

// The window's picture from the latest shot frame. ShotFrame::Render fills it, both CountPixels
// overloads read it, and WritePng saves it.
Shot gShot;
// Set only around a single system()->Think(), so the back buffer is read in that frame alone and
// every other frame skips the read-back.
bool gTakeShot = false;

// Drawn last: reads what the frame drew so far.
class ShotFrame : public VundFrame {
 public:
  // The frame's own size does not matter, since the read-back always covers the whole window.
  void RecomputeSize(int, int) override { width_ = height_ = 1; }
  void Render() const override {
    if (gTakeShot) gShot = ReadBackBuffer(window()->GetWidth(), window()->GetHeight());
  }
};

// Fills its rectangle with a warm off-white at layer -10, under the widgets at layer 0. Its red
// and green of about 247 stay clear of the 0.9 grey and the pure white that the checks below look
// for.
class Background : public VundFrame {
 public:
  void Render() const override {
    // FillRectangle takes inclusive corners, hence the -1 on the far edges.
    glColor4f(0.97f, 0.97f, 0.9f, 1);
    GlUtils2d::FillRectangle(x_, y_, x_ + width_ - 1, y_ + height_ - 1);
  }
};

// Counts matches over the frame's rectangle in window pixels, end-exclusive, with each true match
// adding 1. The shot must already be taken and the frame must lie inside the window.
int CountPixels(const VundFrame* f, const std::function<bool(const unsigned char*)>& match) {
  int n = 0;
  for (int y = f->GetY(); y < f->GetY() + f->GetHeight(); y++)
    for (int x = f->GetX(); x < f->GetX() + f->GetWidth(); x++) n += match(gShot.At(x, y));
  return n;
}

// Within one step of each channel: drivers round 0.9 x 255 either way.
bool Is(const unsigned char* p, int r, int g, int b) {
  // The unsigned channels promote to int before subtracting, so abs sees signed differences. For
  // example, 0.9 x 255 = 229.5 may be stored as 229 or 230, and both lie within 1 of 229.
  return abs(p[0] - r) <= 1 && abs(p[1] - g) <= 1 && abs(p[2] - b) <= 1;
}

TEST(WidgetLook, EveryWidgetInTheDefaultStyle) {
  // The system comes first, and the window it runs is created before any frame is added.
  System::Init();
  ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
  ASSERT_TRUE(GlDataManager::IsContextLive());  // the window uploads what is registered
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  // The style globals (gButtonView, gTextPromptView, gSliderView and the rest) go to the
  // constructors below, so they are set up first.
  InitDefaultFrameStyle(font);

  window()->AddFrame(new Background, 0, 0, 0, 0, -10);
  ButtonWidget* focused = new ButtonWidget("Focused button", gGuiTextStyle, gButtonView);
  ButtonWidget* up = new ButtonWidget("Up", gGuiTextStyle, gButtonView);
  ButtonWidget* down = new ButtonWidget("Down", gGuiTextStyle, gButtonView);
  window()->AddFrame(focused, 0.05f, 0.05f, 0, 0, 0);
  window()->AddFrame(up, 0.3f, 0.05f, 0, 0, 0);
  window()->AddFrame(down, 0.45f, 0.05f, 0, 0, 0);
  StringPromptFrame* text = new StringPromptFrame("a string prompt", 40, gTextPromptView);
  FocusFrame* text_focus = new FocusFrame(text);
  window()->AddFrame(text_focus, 0.05f, 0.2f, 0, 0, 0);
  IntegerPromptFrame* number = new IntegerPromptFrame(-42, -100, 100, gTextPromptView);
  window()->AddFrame(new FocusFrame(number), 0.5f, 0.2f, 0, 0, 0);
  StringPromptWidget* boxed =
      new StringPromptWidget("boxed prompt", 30, 0.3f, gTextPromptView, gInputBoxView);
  window()->AddFrame(boxed, 0.05f, 0.3f, 0, 0, 0);
  SliderFrame* horizontal = new SliderFrame(DummySliderFrame::Horizontal, 20, 100, 30, gSliderView);
  window()->AddFrame(new FocusFrame(horizontal), 0.05f, 0.45f, 0, 0, 0);
  SliderFrame* vertical = new SliderFrame(DummySliderFrame::Vertical, 30, 100, 60, gSliderView);
  window()->AddFrame(new FocusFrame(vertical), 0.95f, 0, 1, 0, 0);
  std::string lines;
  // Twelve lines make the text taller than the box it is given, which brings the vertical slider
  // checked further down.
  for (int i = 0; i < 12; i++) lines += "A long line of text in a scrolling frame, number " +
                                        std::to_string(i) + "\n";
  ScrollingFrame* scrolling = new ScrollingFrame(
      new FancyTextFrame(lines, false, 0, gGuiTextStyle), gSliderView);
  window()->AddFrame(new RecSizeFrame(scrolling, 0.4f, 0.2f), 0.05f, 0.55f, 0, 0, 0);
  window()->AddFrame(new ShotFrame, 0, 0, 0, 0, 1000);

  // Three frames lay out every widget before the state changes below, which rely on measured sizes
  // such as the scrolling frame's view.
  for (int i = 0; i < 3; i++) system()->Think();
  // The string prompt shows a selection; the focus stays on the first button.
  text->SetCursorPos(2, true);
  text->SetCursorPos(8, false);
  // The selection runs over characters 2 to 8, matching the two cursor positions above.
  text->GetDummyFrame()->SetSelection(2, 8);
  // The pressed face, 191/191/196, is what the down button's checks expect.
  down->SetIsDown(ButtonFrame::Down);
  // Paging gives the scrolling frame a non-zero y offset for the check after the shot.
  scrolling->PageDown();
  // Focus is demanded last, so the blue ring is on this button and on no prompt.
  window()->DemandFocus(focused, false);
  // One frame takes in the changes above, and the next is the one whose picture is read back.
  system()->Think();
  gTakeShot = true;
  system()->Think();
  gTakeShot = false;
  // Guards that a shot was taken before any pixel is read.
  ASSERT_EQ(gShot.width, 1024);
  if (const char* out = getenv("WIDGET_SHOT")) {
    EXPECT_TRUE(WritePng(gShot, out));
  }

  // Faces: 0.9 grey up, 0.75/0.77 pressed; the focused one has its blue ring.
  EXPECT_GT(CountPixels(up, [](const unsigned char* p) { return Is(p, 229, 229, 229); }), 200);
  EXPECT_GT(CountPixels(down, [](const unsigned char* p) { return Is(p, 191, 191, 196); }), 200);
  // A pressed face must hold no pixel of the up grey at all.
  EXPECT_EQ(CountPixels(down, [](const unsigned char* p) { return Is(p, 229, 229, 229); }), 0);
  EXPECT_GT(CountPixels(focused, [](const unsigned char* p) { return Is(p, 0, 0, 255); }), 50);
  EXPECT_EQ(CountPixels(up, [](const unsigned char* p) { return Is(p, 0, 0, 255); }), 0);
  // The selection's light blue, and dark blue text.
  EXPECT_GT(CountPixels(text, [](const unsigned char* p) { return Is(p, 153, 153, 255); }), 50);
  // The integer prompt's dark blue text: a strong blue channel with little red.
  EXPECT_GT(CountPixels(number, [](const unsigned char* p) { return p[2] > 60 && p[0] < 60; }),
            20);

  // The sliders' track grey (0.7) and the scrolling frame's own sliders.
  EXPECT_GT(CountPixels(horizontal, [](const unsigned char* p) { return Is(p, 178, 178, 178); }),
            100);
  EXPECT_GT(CountPixels(vertical, [](const unsigned char* p) { return Is(p, 178, 178, 178); }),
            100);
  EXPECT_NE(scrolling->GetScrollingFrame()->GetVerticalSlider(), nullptr);
  EXPECT_GT(scrolling->GetScrollingFrame()->GetYOffset(), 0);
  // The box's white around the boxed prompt.
  EXPECT_GT(CountPixels(boxed, [](const unsigned char* p) { return Is(p, 255, 255, 255); }), 500);

  // Frames go before the font, the same order the fixture's TearDown keeps.
  window()->ClearFrames();
  delete font;
  System::ShutDown();
}

// Pixels of a rectangle of the last shot that match.
int CountPixels(int x1, int y1, int x2, int y2,
                const std::function<bool(const unsigned char*)>& match) {
  // Unlike the frame overload, both corners here are inclusive.
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += match(gShot.At(x, y));
  return n;
}

// Black label text: every channel below 80.
bool IsLabel(const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }
// The prompts' blue values: blue at least 61 above red, and red below 120.
bool IsValue(const unsigned char* p) { return p[2] > p[0] + 60 && p[0] < 120; }

// A focused menu of every item kind with its string prompt confirmed, and an
// unfocused grid of select items, in the default style.
TEST(WidgetLook, MenusInTheDefaultStyle) {
  System::Init();
  ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
  // Unlike the first test, this one does not assert a live context. It uploads the registered GL
  // data itself when the window did not.
  if (!GlDataManager::IsContextLive()) GlDataManager::GlInitAll();
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  InitDefaultFrameStyle(font);
  window()->AddFrame(new Background, 0, 0, 0, 0, -10);

  std::string name;
  int number, level, grid_value;
  VundKey key;
  MenuFrame* menu = new MenuFrame(gMenuView, 1, true, MenuFrame::kMouseIgnored,
                                  new MenuFrame::BasicItemBorderFactory(
                                      0, 0.005f, MenuFrame::BasicItemBorderFactory::kExact));
  // Each item writes its value back through a pointer to a local, and none of them is read
  // afterwards.
  menu->AddItem(new StringPromptMenuItem("Name", "Ada", 20, &name, gMenuView));
  menu->AddItem(new IntegerPromptMenuItem("Number", 42, 0, 100, &number, gMenuView));
  menu->AddItem(new KeyPromptMenuItem("Jump key", kKeyF5, kKeyEscape, kKeyBackspace, &key,
                                      gMenuView));
  menu->AddItem(new StringSelectMenuItem("Level", {"low", "mid", "high"}, 1, &level, gMenuView));
  FocusFrame* focus = new FocusFrame(new RecWidthFrame(menu, 0.4f));
  window()->AddFrame(focus, 0.05f, 0.05f, 0, 0, 0);

  MenuFrame* grid = new MenuFrame(gMenuView, 3, true, MenuFrame::kMouseIgnored);
  for (int i = 0; i < 6; i++)
    grid->AddItem(new StringSelectMenuItem(Format("Option %d", i + 1), {"on", "off"}, i % 2,
                                           &grid_value, gMenuView));
  // Selects the fifth of the six cells, the only one whose highlight is expected below.
  grid->SetSelection(4);
  window()->AddFrame(new FocusFrame(new RecWidthFrame(grid, 0.6f)), 0.05f, 0.5f, 0, 0, 0);
  window()->AddFrame(new ShotFrame, 0, 0, 0, 0, 1000);

  for (int i = 0; i < 3; i++) system()->Think();
  window()->DemandFocus(focus, false);
  // Confirming after the focus is demanded is what IsConfirmed checks once the shot is taken.
  menu->Confirm(true);
  system()->Think();
  gTakeShot = true;
  system()->Think();
  gTakeShot = false;
  ASSERT_EQ(gShot.width, 1024);
  if (const char* out = getenv("MENU_SHOT")) {
    EXPECT_TRUE(WritePng(gShot, out));
  }

  // Item coordinates are relative to their menu, so the menu's position turns them into window
  // pixels for the inclusive CountPixels.
  auto cell = [](const MenuFrame* m, int i, int* x1, int* y1, int* x2, int* y2) {
    m->GetDummyFrame()->GetItemCoords(i, x1, y1, x2, y2);
    *x1 += m->GetX();
    *x2 += m->GetX();
    *y1 += m->GetY();
    *y2 += m->GetY();
  };
  // The selection's fill in a focused menu, while unfocused marks the same fill in the grid, which
  // never gets focus.
  auto focused = [](const unsigned char* p) { return Is(p, 140, 140, 229); };
  auto unfocused = [](const unsigned char* p) { return Is(p, 178, 178, 242); };
  int x1, y1, x2, y2;
  ASSERT_TRUE(menu->IsConfirmed());
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    cell(menu, i, &x1, &y1, &x2, &y2);
    // The highlight fills the selected cell only; every row has its label
    // in black and its value in the prompt's blue.
    if (i == 0)
      EXPECT_GT(CountPixels(x1, y1, x2, y2, focused), (x2 - x1) * (y2 - y1) / 2);
    else
      EXPECT_EQ(CountPixels(x1, y1, x2, y2, focused), 0);
    EXPECT_GT(CountPixels(x1, y1, x2, y2, IsLabel), 20);
    EXPECT_GT(CountPixels(x1, y1, x2, y2, IsValue), 20);
  }
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    cell(grid, i, &x1, &y1, &x2, &y2);
    // The grid's selected cell is the one set with SetSelection(4).
    if (i == 4)
      EXPECT_GT(CountPixels(x1, y1, x2, y2, unfocused), (x2 - x1) * (y2 - y1) / 2);
    else
      EXPECT_EQ(CountPixels(x1, y1, x2, y2, unfocused), 0);
    EXPECT_GT(CountPixels(x1, y1, x2, y2, IsLabel), 20);
    // The grid's short on/off values need only 10 blue pixels per cell, against 20 in the menu.
    EXPECT_GT(CountPixels(x1, y1, x2, y2, IsValue), 10);
  }

  // The same clean-up as the first test, so the next test can call System::Init afresh.
  window()->ClearFrames();
  delete font;
  System::ShutDown();
}

}  // namespace
