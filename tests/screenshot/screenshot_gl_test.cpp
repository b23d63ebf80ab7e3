// screenshot_to in a real frame loop: the PNG holds the frame last presented,
// whether taken after the swap or while the next frame is drawn, whatever
// pixel state a script left set; write failures return false.
#include <dirent.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "Vund/source/Base.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/Os.h"
#include "Vund/source/OsLinuxWindow.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"
#include "child_process.h"
#include "deadline.h"
#include "png_shot.h"
#include "torvy/screenshot.h"

// Last: X11's headers define macros (None, Bool) that clash with the rest.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::vector<std::string> gLog;
void Record(const std::string& line) { gLog.push_back(line); }
class LogCapture : public ::testing::Environment {
  void SetUp() override { LogToFunction(Record, false); }
};
::testing::Environment* const log_capture = ::testing::AddGlobalTestEnvironment(new LogCapture);

bool Logged(const std::string& text) {
  for (const std::string& line : gLog)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool Is(const unsigned char* p, int r, int g, int b) {
  return p[0] == r && p[1] == g && p[2] == b && p[3] == 255;
}

int OpenFiles() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (readdir(d) != nullptr) n++;
  closedir(d);
  return n;
}

// What the scene draws this frame, and a screenshot to take in the middle.
Color gFill(0, 0, 0, 1);
bool gNoise = false;
std::string gShotInRender;
bool gShotInRenderResult = false;

// Fills the window, marks its top left corner blue, and may take a shot.
class SceneFrame : public VundFrame {
 public:
  void Render() const override {
    int w = window()->GetWidth(), h = window()->GetHeight();
    glDisable(GL_TEXTURE_2D);
    glColor4f(gFill.r, gFill.g, gFill.b, gFill.a);
    GlUtils2d::FillRectangle(0, 0, w - 1, h - 1);
    glColor4f(0, 0, 1, 1);
    GlUtils2d::FillRectangle(0, 0, 9, 4);
    if (gNoise) {
      unsigned seed = 1;
      for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
          seed = seed * 1103515245u + 12345u;
          glColor4ub(seed >> 24, seed >> 16, seed >> 8, 255);
          GlUtils2d::FillRectangle(x, y, x + 1, y + 1);
        }
    }
    if (!gShotInRender.empty()) gShotInRenderResult = screenshot_to(gShotInRender);
  }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    dir_ = MakeTempDir();
    System::Init();
    keep_presented_frames(window());
    ASSERT_TRUE(window()->Create(320, 240, false, VundWindowSettings()));
    window()->AddFrame(new SceneFrame, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  }
  void TearDown() override {
    gShotInRender.clear();
    gNoise = false;
    gLog.clear();
    window()->ClearFrames();
    System::ShutDown();
    if (getenv("SCREENSHOT_KEEP") == nullptr) RemoveTree(dir_);
  }
  void Frame(const Color& fill) {
    gFill = fill;
    system()->Think();
  }
  // The picture at path: one opaque colour with the blue mark at its top left.
  void ExpectScene(const std::string& path, int r, int g, int b) {
    Shot png;
    ASSERT_TRUE(ReadPng(path, &png)) << path;
    ASSERT_EQ(png.width, window()->GetWidth());
    ASSERT_EQ(png.height, window()->GetHeight());
    EXPECT_TRUE(Is(png.At(0, 0), 0, 0, 255));
    EXPECT_TRUE(Is(png.At(9, 4), 0, 0, 255));
    EXPECT_TRUE(Is(png.At(10, 0), r, g, b));
    EXPECT_TRUE(Is(png.At(0, 5), r, g, b));
    int wrong = 0;
    for (int y = 5; y < png.height; y++)
      for (int x = 0; x < png.width; x++) wrong += !Is(png.At(x, y), r, g, b);
    EXPECT_EQ(wrong, 0);
  }
  // A screenshot taken now, checked as above.
  void ExpectShot(const std::string& name, int r, int g, int b) {
    std::string path = dir_ + "/" + name;
    ASSERT_TRUE(screenshot_to(path));
    ExpectScene(path, r, g, b);
  }
  std::string dir_;
};

TEST_F(ScreenshotTest, AfterTheSwapTheFramePresented) {
  Frame(Color(1, 0, 0, 1));
  Frame(Color(0, 1, 0, 1));
  ExpectShot("after.png", 0, 255, 0);
}

TEST_F(ScreenshotTest, TheClearedBackgroundIsOpaqueAsTheWindowShowsIt) {
  Frame(Color(1, 0, 0, 0));  // the fill adds nothing: the clear's alpha stays
  ExpectShot("cleared.png", 0, 0, 0);
}

TEST_F(ScreenshotTest, InsideTheDrawingTheFrameBefore) {
  Frame(Color(1, 0, 0, 1));
  gShotInRender = dir_ + "/inside.png";
  Frame(Color(0, 1, 0, 1));  // green is in the back buffer when the shot runs
  ASSERT_TRUE(gShotInRenderResult);
  ExpectScene(gShotInRender, 255, 0, 0);
}

// The window system cannot give back what lies off its screen: the frames
// are kept by the engine then, and the shots are the same.
TEST_F(ScreenshotTest, AWindowPartlyOffTheScreen) {
  SDL_SetWindowPosition(window()->GetOsData()->window, 1200, 100);
  Frame(Color(1, 0, 0, 1));
  ASSERT_FALSE(Os::CanReadPresented(window()->GetOsData()));
  gShotInRender = dir_ + "/inside.png";
  Frame(Color(0, 1, 0, 1));
  ASSERT_TRUE(gShotInRenderResult);
  ExpectScene(gShotInRender, 255, 0, 0);
  ExpectShot("after.png", 0, 255, 0);
}

// The engine's copy keeps the frame's alpha as drawn (0 where only the clear
// touched it); the picture is opaque as the window shows it all the same.
TEST_F(ScreenshotTest, TheClearedBackgroundIsOpaqueOnTheEnginesCopyToo) {
  SDL_SetWindowPosition(window()->GetOsData()->window, 1200, 100);
  Frame(Color(1, 0, 0, 0));
  ASSERT_FALSE(Os::CanReadPresented(window()->GetOsData()));
  ExpectShot("cleared.png", 0, 0, 0);
}

// A frame the window system held cannot come back once the window has left
// the screen: no picture rather than a black one, and no file; the next
// frame is kept by the engine and shots work again.
TEST_F(ScreenshotTest, AFrameTheWindowSystemCanNoLongerGiveBack) {
  Frame(Color(1, 0, 0, 1));
  ASSERT_TRUE(Os::CanReadPresented(window()->GetOsData()));
  SDL_SetWindowPosition(window()->GetOsData()->window, 1200, 100);
  SDL_PumpEvents();
  ASSERT_FALSE(Os::CanReadPresented(window()->GetOsData()));
  const std::string gone = dir_ + "/gone.png";
  EXPECT_FALSE(screenshot_to(gone));
  EXPECT_NE(access(gone.c_str(), F_OK), 0);
  Frame(Color(0, 1, 0, 1));
  ExpectShot("again.png", 0, 255, 0);
}

// A minimised window draws no frames. Where the window system keeps its
// picture the shot is the frame shown last; where it keeps none (a window
// manager takes a minimised window off the screen) no picture, for that
// reason, and a frame is taken again once the window is back.
TEST_F(ScreenshotTest, AMinimisedWindow) {
  SDL_Window* sdl = window()->GetOsData()->window;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(sdl, &info));
  Display* display = info.info.x11.display;
  const Window x_window = info.info.x11.window;
  struct Case {
    const char* how;
    bool kept;  // the window system keeps the picture
  };
  for (const Case& c : {Case{"still on the screen", true}, Case{"taken off the screen", false}}) {
    SCOPED_TRACE(c.how);
    Frame(Color(1, 0, 0, 1));
    if (c.kept) {
      // As a compositing window manager does: the window is marked hidden
      // and stays on the screen as it was.
      Atom state = XInternAtom(display, "_NET_WM_STATE", False);
      Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
      XChangeProperty(display, x_window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&hidden), 1);
    } else {
      XUnmapWindow(display, x_window);
    }
    XSync(display, False);
    // The server's news comes in its own time: frames until it did, on the clock.
    for (Deadline deadline(10000); !window()->IsMinimized() && !deadline.Passed();)
      Frame(Color(0, 1, 0, 1));
    ASSERT_TRUE(window()->IsMinimized());
    Frame(Color(0, 1, 0, 1));  // draws nothing
    gLog.clear();
    const std::string path = dir_ + "/gone.png";
    if (c.kept) {
      ExpectShot("minimised.png", 255, 0, 0);
    } else {
      EXPECT_FALSE(screenshot_to(path));
      EXPECT_NE(access(path.c_str(), F_OK), 0);
      EXPECT_TRUE(Logged("the window is minimised")) << (gLog.empty() ? "" : gLog.back());
    }
    EXPECT_FALSE(Logged("left the screen"));
    // Back on the screen, as the window manager restores it.
    if (c.kept) {
      XDeleteProperty(display, x_window, XInternAtom(display, "_NET_WM_STATE", False));
    } else {
      XMapWindow(display, x_window);
    }
    XSync(display, False);
    for (Deadline deadline(10000); window()->IsMinimized() && !deadline.Passed();)
      Frame(Color(0, 0, 1, 1));
    ASSERT_FALSE(window()->IsMinimized());
    Frame(Color(1, 1, 0, 1));
    ExpectShot("restored.png", 255, 255, 0);
  }
}

TEST_F(ScreenshotTest, PixelStateAScriptLeftIsNeitherUsedNorLost) {
  Frame(Color(1, 1, 0, 1));
  GLuint fbo = 0, rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_PACK_ROW_LENGTH, 1000);
  glPixelStorei(GL_PACK_SKIP_ROWS, 3);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 5);
  glPixelStorei(GL_PACK_SWAP_BYTES, 1);
  glPixelTransferf(GL_RED_SCALE, 0);
  glPixelTransferf(GL_GREEN_BIAS, 0.5f);

  ExpectShot("state.png", 255, 255, 0);

  GLint i = 0;
  GLfloat f = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &i);
  EXPECT_EQ(GLuint(i), fbo);
  glGetIntegerv(GL_PACK_ALIGNMENT, &i);
  EXPECT_EQ(i, 8);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &i);
  EXPECT_EQ(i, 1000);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &i);
  EXPECT_EQ(i, 3);
  glGetIntegerv(GL_PACK_SWAP_BYTES, &i);
  EXPECT_EQ(i, 1);
  glGetFloatv(GL_RED_SCALE, &f);
  EXPECT_EQ(f, 0);
  glGetFloatv(GL_GREEN_BIAS, &f);
  EXPECT_EQ(f, 0.5f);

  // The copy before each swap leaves them too, and the scissor test.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, 0);
  glPixelTransferf(GL_RED_SCALE, 1);
  glPixelTransferf(GL_GREEN_BIAS, 0);
  Frame(Color(0, 0, 0, 1));
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &i);
  EXPECT_EQ(GLuint(i), fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rb);
}

TEST_F(ScreenshotTest, ANewWindowSizeAndContext) {
  Frame(Color(1, 0, 0, 1));
  ASSERT_TRUE(window()->Create(400, 200, false, VundWindowSettings()));
  Frame(Color(0, 0, 0, 1));
  Frame(Color(1, 0, 1, 1));
  ExpectShot("resized.png", 255, 0, 255);
}

// The engine's window keeps the 4:3 shape it was opened with; the player's
// other shapes leave the drawing area sticking out of the window's top (wide)
// or right (tall), from its bottom-left corner.
class ResizedScreenshotTest : public ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    VundWindowSettings locked;
    locked.min_aspect_ratio = 4.0f / 3;
    locked.min_inverse_aspect_ratio = 3.0f / 4;
    ASSERT_TRUE(window()->Create(1024, 768, false, locked));
    sdl_ = window()->GetOsData()->window;
  }
  // Places and sizes the window as the player would, and draws until the
  // window's step draws at the area's size.
  void Resize(int x, int y, int width, int height, int area_width, int area_height) {
    SDL_SetWindowPosition(sdl_, x, y);
    SDL_SetWindowSize(sdl_, width, height);
    for (Deadline deadline(10000); (window()->GetWidth() != area_width ||
                                    window()->GetHeight() != area_height) &&
                                   !deadline.Passed();)
      Frame(Color(0, 0, 0, 1));
    ASSERT_EQ(window()->GetWidth(), area_width);
    ASSERT_EQ(window()->GetHeight(), area_height);
  }
  SDL_Window* sdl_ = nullptr;
};

// The screenshot is the area's part that the window shows, whether the
// window system holds the frame or the engine kept a copy: never rows or
// columns from outside the window.
TEST_F(ResizedScreenshotTest, IsThePartOfTheDrawingAreaInsideTheWindow) {
  struct Case {
    int x, width, height;         // the window as the player left it
    int area_width, area_height;  // the drawing area at its bottom left
    bool held;                    // the window system gives the frame back
  };
  const Case cases[] = {
      {0, 600, 900, 849, 636, true},      // tall: 249 columns cut at the right
      {0, 1200, 700, 1058, 794, true},    // wide: 94 rows cut at the top
      {900, 600, 900, 849, 636, false},   // the same, partly off the screen
      {200, 1200, 700, 1058, 794, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at x " << c.x);
    Resize(c.x, 0, c.width, c.height, c.area_width, c.area_height);
    Frame(Color(0, 1, 0, 1));
    ASSERT_EQ(Os::CanReadPresented(window()->GetOsData()), c.held);
    gLog.clear();
    const std::string path = dir_ + "/resized.png";
    ASSERT_TRUE(screenshot_to(path));
    Shot png;
    ASSERT_TRUE(ReadPng(path, &png));
    ASSERT_EQ(png.width, std::min(c.width, c.area_width));
    ASSERT_EQ(png.height, std::min(c.height, c.area_height));
    // The shot's top row is the area's first row inside the window.
    const int cut = std::max(0, c.area_height - c.height);
    int wrong = 0;
    for (int y = 0; y < png.height; y++)
      for (int x = 0; x < png.width; x++) {
        bool mark = x < 10 && y + cut < 5;
        wrong += !Is(png.At(x, y), 0, mark ? 0 : 255, mark ? 255 : 0);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(Logged("does not fit in the resized window"));
    EXPECT_FALSE(Logged("left the screen"));
  }
  // Back at the first shape the area fills the window again: the whole area.
  Resize(0, 0, 800, 600, 800, 600);
  Frame(Color(1, 0, 0, 1));
  gLog.clear();
  ExpectShot("whole.png", 255, 0, 0);
  EXPECT_FALSE(Logged("does not fit"));
}

// A frame the window system held is gone once the window changed its size
// after it was shown: no picture, for that reason; the next frame is taken.
TEST_F(ResizedScreenshotTest, AFrameShownBeforeTheWindowChangedSize) {
  Resize(0, 0, 1024, 768, 1024, 768);
  Frame(Color(1, 0, 0, 1));
  ASSERT_TRUE(Os::CanReadPresented(window()->GetOsData()));
  SDL_SetWindowSize(sdl_, 600, 900);
  SDL_PumpEvents();
  const std::string gone = dir_ + "/gone.png";
  EXPECT_FALSE(screenshot_to(gone));
  EXPECT_NE(access(gone.c_str(), F_OK), 0);
  EXPECT_TRUE(Logged("the window changed its size after its frame was shown"));
  EXPECT_FALSE(Logged("left the screen"));
  Frame(Color(0, 1, 0, 1));
  std::string path = dir_ + "/again.png";
  ASSERT_TRUE(screenshot_to(path));
  Shot png;
  ASSERT_TRUE(ReadPng(path, &png));
  EXPECT_EQ(png.width, 600);
  EXPECT_EQ(png.height, 636);
}

TEST_F(ScreenshotTest, WriteFailuresReturnFalseAndCloseTheFile) {
  Frame(Color(0, 0, 1, 1));
  int files = OpenFiles();
  EXPECT_FALSE(screenshot_to(dir_ + "/no/such/folder/x.png"));
  // A full disk: a small picture fails only when its bytes go out, a large
  // one inside libpng.
  EXPECT_FALSE(screenshot_to("/dev/full"));
  gNoise = true;
  Frame(Color(0, 0, 1, 1));
  EXPECT_FALSE(screenshot_to("/dev/full"));
  EXPECT_EQ(OpenFiles(), files);
  // And the next one works.
  std::string path = dir_ + "/noise.png";
  EXPECT_TRUE(screenshot_to(path));
  Shot png;
  ASSERT_TRUE(ReadPng(path, &png));
  EXPECT_EQ(png.width, 320);
}

}  // namespace
