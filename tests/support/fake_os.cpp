/*
 * Implements the Os layer and the window's GL calls over one global FakeOs::State, so that tests
 * can script the clock, window and input and then read counters of the framework's calls. Key,
 * KeyAt and Motion queue events in a separate list until GetInputEvents takes them all, sorted by
 * time and followed by a marker event. Time moves only when Sleep or SwapBuffers advance it. A
 * quit request reaches the handler only from inside Think. Reset restores the defaults between
 * tests.
 */
#include "fake_os.h"

#include <algorithm>
#include <cstdio>

#include "Vund/source/Os.h"
#include "Vund/source/VundWindowGl.h"

// Its content is never read: CreateWindow returns the address of the single gWindowData for every
// window.
struct OsWindowData {
  int dummy = 0;
};

namespace {
FakeOs::State gState;
std::vector<Os::KeyEvent> gEvents;
OsWindowData gWindowData;
}  // namespace

namespace FakeOs {

State& state() { return gState; }

void Reset() {
  // The handler is saved across the reset because the framework sets it only once.
  void (*handler)() = gState.quit_handler;
  gState = State();
  gState.quit_handler = handler;
  gEvents.clear();
}

void KeyAt(int time, const VundKey& key, float amount) {
  Os::KeyEvent e;
  e.key = key;
  e.press_amount = amount;
  e.time = time;
  // Cursor and lock state are taken when the event is queued, even when KeyAt gives a later time.
  e.mouse_x = gState.mouse_x;
  e.mouse_y = gState.mouse_y;
  e.num_lock = gState.num_lock;
  e.caps_lock = gState.caps_lock;
  gEvents.push_back(e);
}

void Key(const VundKey& key, float amount) { KeyAt(gState.time, key, amount); }

void Motion(int dx, int dy) {
  gState.mouse_x += dx;
  gState.mouse_y += dy;
  // The cursor moves before the kKeyNone event is queued, so the event carries the new position as
  // well as dx and dy.
  KeyAt(gState.time, kKeyNone, 0);
  gEvents.back().dx = dx;
  gEvents.back().dy = dy;
}

void SetFocus(bool in_focus) {
  // Only a change from focused to unfocused sets lost_focus. Regaining focus leaves it set until
  // GetWindowFocusState reports and clears it.
  if (gState.in_focus && !in_focus) gState.lost_focus = true;
  gState.in_focus = in_focus;
}

void RequestQuit() { gState.quit_requested = true; }

}  // namespace FakeOs

// ---- Os ----

void Os::Init() { gState.inits++; }
void Os::ShutDown() { gState.shutdowns++; }
void Os::Think() {
  gState.pumps++;
  // on_pump runs first, so a quit it requests is handled in this same Think. The flag is cleared
  // before the handler runs, so a request made by the handler waits for the next Think.
  if (gState.on_pump) gState.on_pump();
  if (gState.quit_requested) {
    gState.quit_requested = false;
    if (gState.quit_handler) gState.quit_handler();
  }
}
void Os::SetQuitHandler(void (*handler)()) { gState.quit_handler = handler; }

void Os::HoldQuitSignals() {}
void Os::SetHeldQuitHandler(void (*)()) {}
std::vector<int> Os::QuitSignals() { return {}; }

std::vector<Os::KeyEvent> Os::GetInputEvents(OsWindowData*) {
  std::vector<KeyEvent> events;
  // The swap empties the queue; events queued later go to the next call.
  events.swap(gEvents);
  // A stable sort keeps events with equal times in queued order. For example, KeyAt(1200, a)
  // followed by Key(b) at time 1000 yields b, then a.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.time < b.time; });
  KeyEvent marker;
  marker.time = gState.time;
  marker.mouse_x = gState.mouse_x;
  marker.mouse_y = gState.mouse_y;
  events.push_back(marker);  // locks off, as the real layer sends it
  return events;
}

OsWindowData* Os::CreateWindow(const std::string& title, int, int, int width, int height,
                               bool, int16_t, const Image*, bool) {
  gState.creates++;
  // creates also counts failed attempts; titles and size are recorded only on success. With
  // fail_creates at 2, two calls fail and the third succeeds.
  if (gState.fail_create) return nullptr;
  if (gState.fail_creates > 0) {
    gState.fail_creates--;
    return nullptr;
  }
  gState.titles.push_back(title);
  gState.width = width;
  gState.height = height;
  gState.open_windows++;
  return &gWindowData;
}

void Os::DestroyWindow(OsWindowData*) {
  gState.destroys++;
  gState.open_windows--;
}
void Os::SetTitle(OsWindowData*, const std::string& title) { gState.titles.push_back(title); }
void Os::SetIcon(OsWindowData*, const Image*) {}
void Os::SetWindowSize(OsWindowData*, int width, int height) {
  gState.set_sizes++;
  gState.last_set_width = width;
  gState.last_set_height = height;
}
void Os::GetWindowSize(OsWindowData*, int* width, int* height) {
  *width = gState.width;
  *height = gState.height;
}
void Os::GetWindowPosition(OsWindowData*, int* x, int* y) {
  *x = gState.x;
  *y = gState.y;
}
bool Os::IsWindowMinimized(OsWindowData*) { return gState.minimized; }
void Os::GetWindowFocusState(OsWindowData*, bool* is_in_focus, bool* focus_changed) {
  *is_in_focus = gState.in_focus;
  *focus_changed = gState.lost_focus;
  // A focus loss is reported by one call only.
  gState.lost_focus = false;
}
void Os::WindowThink(OsWindowData*) {}
void Os::SetCurrentContext(OsWindowData*) {}
bool Os::RunInSharedContext(void (*)(void*), void*) { return false; }
void Os::SwapBuffers(OsWindowData*) {
  gState.swaps++;
  gState.time += gState.swap_ms;
  // With a 60 Hz rate, a time of 1000 and swap_ms of 5, now is 1005000 µs. k starts at 60,
  // refresh(60) = 1000000 is too early, and refresh(61) = 1016667, so time becomes 1016 and micro
  // 667.
  if (!gState.swap_waits || gState.refresh_rate <= 0) return;
  const int64_t rate = gState.refresh_rate;
  const int64_t now = Os::GetTimeMicro();
  // The k-th refresh since time 0 in microseconds, rounded up so it is never earlier than the
  // exact moment.
  auto refresh = [rate](int64_t k) { return (k * 1000000 + rate - 1) / rate; };
  int64_t k = now * rate / 1000000;
  while (refresh(k) < now) k++;
  gState.time = int(refresh(k) / 1000);
  gState.micro = int(refresh(k) % 1000);
}
bool Os::CanReadPresented(OsWindowData*) { return false; }
bool Os::ReadPresented(OsWindowData*, int, int, unsigned char*) { return false; }
bool Os::EnableVSync(bool enable) {
  gState.vsync_enables++;
  // Every call is counted; the call reports success only when enabling and when the test has not
  // set a refusal.
  return enable && !gState.swap_interval_refused;
}
int Os::GetRefreshRate() {
  gState.refresh_reads++;
  return gState.refresh_rate;
}
std::vector<std::pair<int, int>> Os::GetFullScreenModes() { return gState.modes; }
void Os::RefreshJoysticks(OsWindowData*) {}
int Os::GetNumJoysticks(OsWindowData*) { return gState.num_joysticks; }
void Os::ShowMouseCursor(bool show) { gState.cursor_shown = show; }
void Os::SetMousePosition(int x, int y) {
  gState.mouse_x = x;
  gState.mouse_y = y;
}
int Os::GetTime() { return gState.time; }
int64_t Os::GetTimeMicro() { return int64_t(gState.time) * 1000 + gState.micro; }
void Os::Sleep(int ms) {
  gState.sleeps.push_back(ms);
  // The clock jumps by exactly ms and control returns at once; each requested length is recorded.
  gState.time += ms;
}
void Os::MessageBox(const std::string& title, const std::string& message) {
  // Fatal errors come here: show them, so that a dying test says why.
  fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  // Recorded too, so a test can check an error without a screen.
  gState.message_boxes.push_back(title + ": " + message);
}
// The folder is ignored: every folder lists the same scripted files.
std::vector<std::string> Os::ListFiles(const std::string&) { return gState.files; }
std::vector<std::string> Os::ListSubdirectories(const std::string&) {
  return gState.subdirectories;
}
// The function is never run, and the mutex calls below do nothing with the nullptr that NewMutex
// returns.
void Os::StartThread(void (*)(void*), void*) {}
OsMutex* Os::NewMutex() { return nullptr; }
void Os::DeleteMutex(OsMutex*) {}
void Os::AcquireMutex(OsMutex*) {}
void Os::ReleaseMutex(OsMutex*) {}

// ---- The window's GL calls ----

namespace VundWindowGl {
void ReleaseObjects() { gState.gl_releases++; }
// SetUpContext and SetViewport share the last_viewport fields, which therefore hold whichever ran
// last.
void SetUpContext(int width, int height) {
  gState.gl_setups++;
  gState.last_viewport_w = width;
  gState.last_viewport_h = height;
}
void SetViewport(int width, int height) {
  gState.gl_viewports++;
  gState.last_viewport_w = width;
  gState.last_viewport_h = height;
}
void BeginFrame(int, int, bool) { gState.gl_frames++; }
}  // namespace VundWindowGl
