// Real windows and GL contexts on a virtual display (each test process has
// its own Xvfb).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <cstring>
#include <vector>

#include "Vund/source/Os.h"
#include "child_process.h"
#include "png_shot.h"
#include "Vund/source/OsLinuxWindow.h"

namespace {

class OsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Os::Init(); }
  void TearDown() override {
    Os::SetQuitHandler(nullptr);
    Os::ShutDown();
  }
};

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(int x, int y) {
  unsigned char p[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

bool Near(const Rgb& c, int r, int g, int b) {
  return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

}  // namespace

TEST_F(OsWindowTest, WindowOpensAtTheAskedSizeWithAWorkingContext) {
  OsWindowData* w = Os::CreateWindow("Pellin Varrow", -1, -1, 320, 240, false, 8,
                                     nullptr, false);
  ASSERT_NE(w, nullptr);
  int width = 0, height = 0, x = 0, y = 0;
  Os::GetWindowSize(w, &width, &height);
  Os::GetWindowPosition(w, &x, &y);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_FALSE(Os::IsWindowMinimized(w));
  // The engine asks for a window the user cannot resize; the user may still
  // resize it (the framework keeps its own size valid).
  EXPECT_TRUE(SDL_GetWindowFlags(w->window) & SDL_WINDOW_RESIZABLE);
  EXPECT_STREQ(SDL_GetWindowTitle(w->window), "Pellin Varrow");

  EXPECT_EQ(SDL_GL_GetCurrentContext(), w->context);
  int depth = 0, stencil = 0, doublebuffer = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doublebuffer);
  EXPECT_GE(depth, 24);
  EXPECT_EQ(stencil, 8);
  EXPECT_EQ(doublebuffer, 1);

  glClearColor(0.25f, 0.5f, 0.75f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(Near(PixelAt(10, 10), 64, 128, 191));
  // Fixed-function drawing works: the context is a compatibility one.
  glBegin(GL_POINTS);
  glVertex2f(0, 0);
  glEnd();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  Os::SwapBuffers(w);
  Os::DestroyWindow(w);
}

TEST_F(OsWindowTest, ScreenshotOfADrawnFrame) {
  OsWindowData* w =
      Os::CreateWindow("shot", -1, -1, 256, 192, false, 0, nullptr, false);
  ASSERT_NE(w, nullptr);
  glViewport(0, 0, 256, 192);
  glClearColor(0, 0, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 256, 192, 0, -1, 1);  // pixels, y down, as the framework draws
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 0);
  glBegin(GL_TRIANGLES);
  glVertex2f(28, 160);
  glVertex2f(128, 20);
  glVertex2f(228, 160);
  glEnd();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(8, 8);
  glVertex2f(40, 8);
  glVertex2f(40, 40);
  glVertex2f(8, 40);
  glEnd();
  // Read the back buffer before the swap; GL rows count from the bottom.
  EXPECT_TRUE(Near(PixelAt(128, 192 - 120), 255, 255, 0));  // inside the triangle
  EXPECT_TRUE(Near(PixelAt(20, 192 - 20), 255, 0, 0));      // the red square, top left
  EXPECT_TRUE(Near(PixelAt(250, 192 - 180), 0, 0, 128));    // background
  EXPECT_TRUE(Near(PixelAt(128, 192 - 10), 0, 0, 128));     // above the apex
  // The picture as a file in the test's own folder, read back: top row first.
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WritePng(ReadBackBuffer(256, 192), dir + "/shot.png"));
  Shot shot;
  EXPECT_TRUE(ReadPng(dir + "/shot.png", &shot));
  RemoveTree(dir);
  ASSERT_EQ(shot.width, 256);
  ASSERT_EQ(shot.height, 192);
  auto near = [&](int x, int y, int r, int g, int b) {
    const unsigned char* p = shot.At(x, y);
    return Near(Rgb{p[0], p[1], p[2]}, r, g, b) && p[3] == 255;
  };
  EXPECT_TRUE(near(128, 120, 255, 255, 0));
  EXPECT_TRUE(near(20, 20, 255, 0, 0));
  EXPECT_TRUE(near(8, 8, 255, 0, 0));
  EXPECT_TRUE(near(41, 41, 0, 0, 128));
  EXPECT_TRUE(near(250, 180, 0, 0, 128));
  EXPECT_TRUE(near(128, 10, 0, 0, 128));
  Os::SwapBuffers(w);
  Os::DestroyWindow(w);
}

// Software GL over X11: the server holds the frame last presented, while the
// back buffer already holds the next one; off the screen it cannot be read.
TEST_F(OsWindowTest, ThePresentedFrameComesBackFromTheWindowSystem) {
  OsWindowData* w = Os::CreateWindow("shown", -1, -1, 256, 192, false, 0, nullptr, false);
  ASSERT_NE(w, nullptr);
  glViewport(0, 0, 256, 192);
  glClearColor(0.25f, 0.5f, 0.75f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 192 - 8, 8, 8);  // red at the top left
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, 8, 8);  // blue at the bottom left
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  Os::SwapBuffers(w);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();

  ASSERT_TRUE(Os::CanReadPresented(w));
  std::vector<unsigned char> rgba(256 * 192 * 4);
  ASSERT_TRUE(Os::ReadPresented(w, 256, 192, rgba.data()));
  auto at = [&](int width, int x, int y) {
    const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(Near(at(256, 0, 0), 255, 0, 0));
  EXPECT_TRUE(Near(at(256, 7, 7), 255, 0, 0));
  EXPECT_TRUE(Near(at(256, 8, 8), 64, 128, 191));
  EXPECT_TRUE(Near(at(256, 255, 100), 64, 128, 191));
  EXPECT_TRUE(Near(at(256, 0, 191), 0, 0, 255));
  EXPECT_EQ(rgba[3], 255);
  // A smaller frame sits at the bottom left of the drawable, as GL draws it.
  ASSERT_TRUE(Os::ReadPresented(w, 128, 96, rgba.data()));
  EXPECT_TRUE(Near(at(128, 0, 95), 0, 0, 255));
  EXPECT_TRUE(Near(at(128, 0, 0), 64, 128, 191));
  EXPECT_FALSE(Os::ReadPresented(w, 257, 192, rgba.data()));

  OsWindowData* off = Os::CreateWindow("off", 1200, 100, 256, 192, false, 0, nullptr, false);
  ASSERT_NE(off, nullptr);
  Os::SwapBuffers(off);
  EXPECT_FALSE(Os::CanReadPresented(off));
  EXPECT_FALSE(Os::ReadPresented(off, 256, 192, rgba.data()));
  Os::DestroyWindow(off);
  Os::DestroyWindow(w);
}

TEST_F(OsWindowTest, ResizableAndPlacedWindow) {
  OsWindowData* w = Os::CreateWindow("r", 200, 150, 300, 200, false, 0, nullptr, true);
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0;
  Os::GetWindowPosition(w, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  EXPECT_TRUE(SDL_GetWindowFlags(w->window) & SDL_WINDOW_RESIZABLE);
  // The OS window stays at the user's size; the framework lays out its own.
  Os::SetWindowSize(w, 640, 480);
  int width = 0, height = 0;
  Os::GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  Os::DestroyWindow(w);
}

TEST_F(OsWindowTest, FullScreenOnlyAtAnExactMode) {
  std::vector<std::pair<int, int>> modes = Os::GetFullScreenModes();
  ASSERT_FALSE(modes.empty());
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_LT(modes[i - 1], modes[i]);
  std::pair<int, int> mode = modes.back();  // the Xvfb screen's own size

  EXPECT_EQ(Os::CreateWindow("f", -1, -1, 1001, 701, true, 0, nullptr, false), nullptr);

  OsWindowData* w =
      Os::CreateWindow("f", -1, -1, mode.first, mode.second, true, 0, nullptr, false);
  ASSERT_NE(w, nullptr);
  int width = 0, height = 0, x = -1, y = -1;
  Os::GetWindowSize(w, &width, &height);
  Os::GetWindowPosition(w, &x, &y);
  EXPECT_EQ(width, mode.first);
  EXPECT_EQ(height, mode.second);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  bool in_focus = false, changed = true;
  Os::GetWindowFocusState(w, &in_focus, &changed);
  EXPECT_TRUE(in_focus);  // full screen is always in focus
  EXPECT_FALSE(changed);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(Near(PixelAt(mode.first - 1, mode.second - 1), 0, 255, 0));
  Os::DestroyWindow(w);
}

TEST_F(OsWindowTest, RefreshRateVSyncAndTitleWord) {
  EXPECT_GT(Os::GetRefreshRate(), 0);
  OsWindowData* a = Os::CreateWindow("a", -1, -1, 64, 64, false, 0, nullptr, false);
  OsWindowData* b = Os::CreateWindow("b", 300, 300, 64, 64, false, 0, nullptr, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Swap interval is set on every window (a refusal is fine, and reported:
  // the virtual display refuses it) and leaves the current context where it
  // was.
  bool waits = Os::EnableVSync(true);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), b->context);
  EXPECT_EQ(waits, SDL_GL_GetSwapInterval() == 1);
  EXPECT_FALSE(Os::EnableVSync(false));
  Os::WindowThink(a);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), a->context);

  Os::SetTitle(a, "Q7M.");
  EXPECT_STREQ(SDL_GetWindowTitle(a->window), "\uFF31\uFF17\uFF2D\uFF0E");
  Os::SetTitle(a, "Q7M");
  EXPECT_STREQ(SDL_GetWindowTitle(a->window), "Q7M");
  Os::DestroyWindow(b);
  Os::DestroyWindow(a);
}

namespace {
OsWindowData* gQuitWindow = nullptr;
int gQuits = 0;
void DestroyOnQuit() {
  ++gQuits;
  Os::DestroyWindow(gQuitWindow);
  gQuitWindow = nullptr;
}
}  // namespace

TEST_F(OsWindowTest, QuitAndCloseReachTheHandlerInsideThePump) {
  gQuitWindow = Os::CreateWindow("q", -1, -1, 64, 64, false, 0, nullptr, false);
  ASSERT_NE(gQuitWindow, nullptr);
  Uint32 id = SDL_GetWindowID(gQuitWindow->window);

  // Without a handler a quit request changes nothing.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Os::Think();
  ASSERT_NE(gQuitWindow, nullptr);

  // Closing the window is a quit request; the handler may destroy the window
  // while the pump still has events of it to hand out.
  Os::SetQuitHandler(DestroyOnQuit);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_Event lost = close;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  Os::Think();
  EXPECT_EQ(gQuits, 1);
  EXPECT_EQ(gQuitWindow, nullptr);
}

TEST_F(OsWindowTest, FocusLossIsReportedOnce) {
  OsWindowData* w = Os::CreateWindow("f", -1, -1, 64, 64, false, 0, nullptr, false);
  ASSERT_NE(w, nullptr);
  Os::Think();
  bool in_focus = false, changed = true;
  Os::GetWindowFocusState(w, &in_focus, &changed);
  EXPECT_FALSE(changed);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID(w->window);
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  Os::Think();
  Os::GetWindowFocusState(w, &in_focus, &changed);
  EXPECT_TRUE(changed);
  Os::GetWindowFocusState(w, &in_focus, &changed);
  EXPECT_FALSE(changed);
  Os::DestroyWindow(w);
}

TEST_F(OsWindowTest, ClockSleepThreadsAndMutexes) {
  int64_t t0 = Os::GetTimeMicro();
  int ms0 = Os::GetTime();
  Os::Sleep(20);
  Os::Sleep(-5);  // nothing to wait for
  EXPECT_GE(Os::GetTimeMicro() - t0, 20000);
  EXPECT_GE(Os::GetTime() - ms0, 19);

  // Two workers add to a plain counter under the mutex; the test waits for
  // both to be done with it before deleting it.
  struct Shared {
    OsMutex* mutex = Os::NewMutex();
    long counter = 0;  // not atomic: only the mutex keeps the additions whole
    std::mutex done_mutex;
    std::condition_variable done_cv;
    int done = 0;
  } shared;
  constexpr int kWorkers = 2, kAdds = 200000;
  for (int w = 0; w < kWorkers; w++) {
    Os::StartThread(
        [](void* arg) {
          Shared* s = static_cast<Shared*>(arg);
          for (int i = 0; i < kAdds; i++) {
            Os::AcquireMutex(s->mutex);
            s->counter = s->counter + 1;
            Os::ReleaseMutex(s->mutex);
          }
          // Notified under the lock: the waiter cannot wake and destroy
          // these before this thread lets go of them.
          std::lock_guard<std::mutex> lock(s->done_mutex);
          s->done++;
          s->done_cv.notify_all();
        },
        &shared);
  }
  {
    std::unique_lock<std::mutex> lock(shared.done_mutex);
    shared.done_cv.wait(lock, [&] { return shared.done == kWorkers; });
  }
  EXPECT_EQ(shared.counter, long(kWorkers) * kAdds);
  Os::DeleteMutex(shared.mutex);
  EXPECT_TRUE(Os::ListFiles("/").empty());
}
