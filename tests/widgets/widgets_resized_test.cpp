// The mouse after the player resizes the window, through the Linux Os layer:
// the drawing area keeps a 4:3 shape at the window's bottom-left corner, and
// the mouse position and the widgets' hit tests are in its pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "Vund/source/Font.h"
#include "Vund/source/Input.h"
#include "Vund/source/OsLinuxWindow.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "run_until.h"
#include "test_font.h"

namespace {


class ResizedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    System::Init();
    // Locked to the shape of the first size, as the engine opens its window.
    VundWindowSettings locked;
    locked.min_aspect_ratio = 4.0f / 3;
    locked.min_inverse_aspect_ratio = 3.0f / 4;
    ASSERT_TRUE(window()->Create(1024, 768, false, locked));
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
    button_ = new ButtonWidget("Press me", gGuiTextStyle, gButtonView);
    window()->AddFrame(button_, 0.25f, 0.25f, 0.5f, 0.5f, 0);
    sdl_ = window()->GetOsData()->window;
    SDL_SetWindowPosition(sdl_, 20, 20);
    // The real pointer stays where no window size of these tests reaches, so
    // only the events pushed here move the mouse.
    SDL_WarpMouseGlobal(1279, 1023);
    system()->Think();
  }
  void TearDown() override {
    window()->ClearFrames();
    delete font_;
    System::ShutDown();
  }

  // The player's new window size; the window's step then draws at the area.
  void Resize(int width, int height, int area_width, int area_height) {
    SDL_SetWindowSize(sdl_, width, height);
    ASSERT_TRUE(RunUntil([&] {
      return window()->GetWidth() == area_width && window()->GetHeight() == area_height;
    })) << window()->GetWidth() << "x" << window()->GetHeight();
  }
  // An event of the window at window pixel (x, y), handled by one frame.
  void Push(Uint32 type, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(sdl_);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(sdl_);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    system()->Think();
  }
  // Moves to window pixel (x, y) and clicks there.
  void ClickAt(int x, int y) {
    Push(SDL_MOUSEMOTION, x, y);
    Push(SDL_MOUSEBUTTONDOWN, x, y);
    Push(SDL_MOUSEBUTTONUP, x, y);
  }

  Font* font_ = nullptr;
  ButtonWidget* button_ = nullptr;
  SDL_Window* sdl_ = nullptr;
};

TEST_F(ResizedWindowTest, TheMouseIsInTheDrawingAreasPixelsAtEveryWindowSize) {
  struct Case {
    int width, height;            // the window the player made
    int area_width, area_height;  // the drawing area at its bottom left
    int picture_y;                // what the pointer at window (100, 500) is over
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, 500},  // the first size: window and area are one
      {600, 900, 849, 636, 236},    // tall: the area's top is 264 rows down
      {1200, 700, 1058, 794, 594},  // wide: the area sticks out 94 rows above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Resize(c.width, c.height, c.area_width, c.area_height);
    const int top = c.height - c.area_height;  // the area's top row in the window

    Push(SDL_MOUSEMOTION, 100, 500);
    EXPECT_EQ(input()->GetMouseX(), 100);
    EXPECT_EQ(input()->GetMouseY(), c.picture_y);

    // A click where the button is drawn presses it; one where it would be
    // in window pixels does not.
    const int bx = button_->GetX() + button_->GetWidth() / 2;
    const int by = button_->GetY() + button_->GetHeight() / 2;
    ClickAt(bx, by + top);
    EXPECT_TRUE(button_->WasClicked());
    EXPECT_EQ(input()->GetMouseY(), by);
    if (top != 0) {
      ClickAt(bx, by);
      EXPECT_FALSE(button_->WasClicked());
    }

    // A hidden cursor is hidden over the whole window, the part outside the
    // area too, and only there.
    input()->ShowMouseCursor(false);
    Push(SDL_MOUSEMOTION, 100, 10);
    system()->Think();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Push(SDL_MOUSEMOTION, 100, c.height + 5);
    system()->Think();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    input()->ShowMouseCursor(true);

    // Warping takes the area's pixels too.
    input()->SetMousePosition(30, 200);
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdl_, &wx, &wy);
    EXPECT_EQ(gx - wx, 30);
    EXPECT_EQ(gy - wy, 200 + top);
    SDL_WarpMouseGlobal(1279, 1023);
    system()->Think();
  }
}

}  // namespace
