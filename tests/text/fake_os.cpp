/*
 * Stands in for the platform layer with one global, test-controlled state: each Os call either
 * counts itself, reads from or writes to that state, or does nothing. A fake clock in milliseconds
 * advances only on SwapBuffers and Sleep, so timing follows the calls a test makes. Tests can set
 * state().width and height between frames to mimic a window resize, and Reset restores the
 * defaults.
 */
#include "fake_os.h"

#include <cstdio>

#include "Vund/source/Os.h"
#include "Vund/source/VundWindowGl.h"

// CreateWindow hands out the address of the single gWindowData, so every window shares this
// placeholder.
struct OsWindowData {
  int dummy = 0;
};

namespace {
FakeOs::State gState;
OsWindowData gWindowData;
}  // namespace

namespace FakeOs {
State& state() { return gState; }
void Reset() { gState = State(); }
}  // namespace FakeOs

void Os::Init() { gState.inits++; }
void Os::ShutDown() { gState.shutdowns++; }
void Os::Think() { gState.pumps++; }
void Os::SetQuitHandler(void (*)()) {}

// Each call returns exactly one event, stamped with the fake clock's current time.
std::vector<Os::KeyEvent> Os::GetInputEvents(OsWindowData*) {
  KeyEvent marker;
  marker.time = gState.time;
  return {marker};
}

// Records the requested size, which GetWindowSize then reports until a test overwrites it.
OsWindowData* Os::CreateWindow(const std::string&, int, int, int width, int height, bool,
                               int16_t, const Image*, bool) {
  gState.width = width;
  gState.height = height;
  return &gWindowData;
}
void Os::DestroyWindow(OsWindowData*) {}
void Os::SetTitle(OsWindowData*, const std::string&) {}
void Os::SetIcon(OsWindowData*, const Image*) {}
void Os::SetWindowSize(OsWindowData*, int, int) {}
void Os::GetWindowSize(OsWindowData*, int* width, int* height) {
  *width = gState.width;
  *height = gState.height;
}
void Os::GetWindowPosition(OsWindowData*, int* x, int* y) { *x = *y = 100; }
bool Os::IsWindowMinimized(OsWindowData*) { return false; }
void Os::GetWindowFocusState(OsWindowData*, bool* is_in_focus, bool* focus_changed) {
  *is_in_focus = true;
  *focus_changed = false;
}
void Os::WindowThink(OsWindowData*) {}
void Os::SetCurrentContext(OsWindowData*) {}
// Each swap moves the clock forward by swap_ms.
void Os::SwapBuffers(OsWindowData*) {
  gState.swaps++;
  gState.time += gState.swap_ms;
}
void Os::EnableVSync(bool) {}
int Os::GetRefreshRate() {
  gState.refresh_reads++;
  return gState.refresh_rate;
}
std::vector<std::pair<int, int>> Os::GetFullScreenModes() { return gState.modes; }
void Os::RefreshJoysticks(OsWindowData*) {}
int Os::GetNumJoysticks(OsWindowData*) { return 0; }
void Os::ShowMouseCursor(bool) {}
void Os::SetMousePosition(int, int) {}
int Os::GetTime() { return gState.time; }
// Derived from the millisecond clock, so there is no finer resolution: 5 ms reads as 5000.
int64_t Os::GetTimeMicro() { return int64_t(gState.time) * 1000; }
// Does not block; it records the request and advances the clock by it.
void Os::Sleep(int ms) {
  gState.sleeps.push_back(ms);
  gState.time += ms;
}
void Os::MessageBox(const std::string& title, const std::string& message) {
  // Fatal errors come here: show them, so that a dying test says why.
  fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  gState.message_boxes.push_back(title + ": " + message);
}
std::vector<std::string> Os::ListFiles(const std::string&) { return gState.files; }
std::vector<std::string> Os::ListSubdirectories(const std::string&) { return {"sub"}; }
// The thread body is never run, and mutexes are null with no-op locking.
void Os::StartThread(void (*)(void*), void*) {}
OsMutex* Os::NewMutex() { return nullptr; }
void Os::DeleteMutex(OsMutex*) {}
void Os::AcquireMutex(OsMutex*) {}
void Os::ReleaseMutex(OsMutex*) {}

namespace VundWindowGl {
void ReleaseObjects() {}
void SetUpContext(int, int) {}
void SetViewport(int, int) {}
void BeginFrame(int, int, bool) {}
}  // namespace VundWindowGl
