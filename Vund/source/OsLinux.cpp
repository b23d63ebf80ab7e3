// The Os interface on Linux over SDL2: window, GL context, event pump,
// joysticks, clock, cursor and alerts.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>

#include "Base.h"
#include "Os.h"
#include "OsLinuxEvents.h"
#include "OsLinuxWindow.h"

namespace {

std::chrono::steady_clock::time_point gStartTime = std::chrono::steady_clock::now();
std::set<OsWindowData*> gWindows;
OsLinuxEventQueue gQueue;
std::vector<SDL_Joystick*> gJoysticks;  // open joysticks, by slot
void (*gQuitHandler)() = nullptr;
bool gPumping = false;
int32_t gMarkerTime = 0;
bool gSdlStarted = false;

OsWindowData* FindWindow(Uint32 sdl_window_id) {
  for (OsWindowData* w : gWindows)
    if (w->window && SDL_GetWindowID(w->window) == sdl_window_id) return w;
  return nullptr;
}

void RequestQuit() {
  if (gPumping && gQuitHandler) gQuitHandler();
}

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a session's end, a process manager, a
// closed terminal) ask to quit as closing the window does: the next pump
// takes the request. A later one ends the program at once, as does the
// first when no pump comes to take it in time (a script stuck in a loop).
// One signal sent to a process group comes again from each process of the
// group that passes it on (a wrapper, timeout), from senders that differ and
// within moments, which a busy machine stretches past a tenth of a second:
// what comes within kCopyNanoseconds of the first is that first one again.
// A person's second Ctrl-C, on a game that does not end, comes later.
const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kNumQuitSignals = sizeof(kQuitSignals) / sizeof(kQuitSignals[0]);
const unsigned kQuitGraceSeconds = 2;
const int64_t kCopyNanoseconds = 1000 * 1000 * 1000;
volatile sig_atomic_t gQuitSignal = 0;  // waiting for the pump
volatile sig_atomic_t gQuitsHeld = 0;   // the failure path runs
void (*volatile gHeldQuitHandler)() = nullptr;
// When the first quit signal came (monotonic clock); 0 before it. Signals
// may be handled on several threads at once.
std::atomic<int64_t> gFirstQuitAt{0};
// When a held one hurried the failure path; 0 before it.
std::atomic<int64_t> gHurriedAt{0};
bool gQuitSignalsHeard = false;
// What each quit signal did before HearQuitSignals took it; only the ones
// taken are given back.
bool gTaken[kNumQuitSignals] = {};
struct sigaction gTakenFrom[kNumQuitSignals];
std::atomic<bool> gAlarmTaken{false};
struct sigaction gAlarmTakenFrom;

int64_t MonotonicNanoseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ends the program by the signal, as its default does.
void EndBy(int signal) {
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

void QuitUntaken(int) {
  const int signal = gQuitSignal;
  if (signal != 0 && !gQuitsHeld) EndBy(signal);
}

void OnQuitSignal(int signal) {
  const int64_t now = std::max<int64_t>(MonotonicNanoseconds(), 1);
  int64_t first = 0;
  const bool is_first = gFirstQuitAt.compare_exchange_strong(first, now);
  const bool later = !is_first && now - first >= kCopyNanoseconds;
  if (gQuitsHeld) {
    // The failure path ends by itself; a later signal hurries it, and one
    // later than that ends the program at once: the path is stuck where
    // nothing hurries it (a C call that never returns), and a person can
    // always end the program from the terminal.
    if (!later) return;
    int64_t hurried = 0;
    if (gHurriedAt.compare_exchange_strong(hurried, now)) {
      void (*hurry)() = gHeldQuitHandler;
      if (hurry != nullptr) hurry();
    } else if (now - hurried >= kCopyNanoseconds) {
      EndBy(signal);
    }
    return;
  }
  if (!is_first) {
    if (later) EndBy(signal);
    return;
  }
  gQuitSignal = signal;
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  sigemptyset(&action.sa_mask);
  action.sa_handler = QuitUntaken;
  struct sigaction old;
  sigaction(SIGALRM, &action, &old);
  if (!gAlarmTaken.exchange(true)) gAlarmTakenFrom = old;
  alarm(kQuitGraceSeconds);
}

// Only signals at their default: one the parent had ignored (a background
// job's SIGINT, nohup's SIGHUP) stays ignored, before and after a quit.
void HearQuitSignals(bool hear) {
  if (hear == gQuitSignalsHeard) return;
  gQuitSignalsHeard = hear;
  if (hear) {
    gFirstQuitAt = 0;
    gQuitSignal = 0;
  }
  for (int i = 0; i < kNumQuitSignals; ++i) {
    const int s = kQuitSignals[i];
    struct sigaction old;
    if (sigaction(s, nullptr, &old) != 0) continue;
    if (hear) {
      if (old.sa_handler != SIG_DFL) continue;
      struct sigaction action;
      memset(&action, 0, sizeof(action));
      // The other quit signals and the alarm wait while it runs.
      sigemptyset(&action.sa_mask);
      for (int q : kQuitSignals) sigaddset(&action.sa_mask, q);
      sigaddset(&action.sa_mask, SIGALRM);
      action.sa_handler = OnQuitSignal;
      if (sigaction(s, &action, nullptr) != 0) continue;
      gTaken[i] = true;
      gTakenFrom[i] = old;
    } else if (gTaken[i] && gFirstQuitAt == 0) {
      // After a quit, copies of its signal may still come while the program
      // ends: the handler stays to drop them.
      gTaken[i] = false;
      if (old.sa_handler == OnQuitSignal) sigaction(s, &gTakenFrom[i], nullptr);
    }
  }
  if (!hear && gQuitSignal != 0) {
    alarm(0);
    gQuitSignal = 0;
  }
  if (!hear && gAlarmTaken.exchange(false)) sigaction(SIGALRM, &gAlarmTakenFrom, nullptr);
}

void TakeQuitSignal() {
  if (gQuitSignal == 0) return;
  alarm(0);
  gQuitSignal = 0;
  RequestQuit();
}

void OpenJoystick(int device_index) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  if (id < 0 || gQueue.joysticks().SlotOf(id) >= 0) return;
  SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
  if (!joystick) {
    LOGF("SDL: %s", SDL_GetError());
    return;
  }
  int slot = gQueue.joysticks().Attach(SDL_JoystickInstanceID(joystick));
  if (slot >= static_cast<int>(gJoysticks.size())) gJoysticks.resize(slot + 1, nullptr);
  gJoysticks[slot] = joystick;
}

void CloseJoystick(SDL_JoystickID id) {
  int slot = gQueue.joysticks().Detach(id);
  if (slot < 0) return;
  SDL_JoystickClose(gJoysticks[slot]);
  gJoysticks[slot] = nullptr;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  OsWindowData* w = FindWindow(event.windowID);
  if (!w) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      w->lost_focus = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      RequestQuit();
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      return;
    case SDL_JOYDEVICEADDED:
      OpenJoystick(event.jdevice.which);
      return;
    case SDL_JOYDEVICEREMOVED:
      CloseJoystick(event.jdevice.which);
      return;
    default:
      break;
  }
  Uint32 window_id = 0;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: window_id = event.key.windowID; break;
    case SDL_MOUSEMOTION: window_id = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: window_id = event.button.windowID; break;
    case SDL_MOUSEWHEEL: window_id = event.wheel.windowID; break;
    default: break;
  }
  int x = 0, y = 0;
  if (OsWindowData* w = FindWindow(window_id)) SDL_GetWindowPosition(w->window, &x, &y);
  gQueue.Translate(event, x, y, static_cast<uint16_t>(SDL_GetModState()));
}

// A display server can refuse a connection that follows a close at once
// (Xvfb does, now and then), and SDL then quietly falls back to drawing
// offscreen. With a display at hand and no driver asked for, try again.
void StartVideo() {
  const bool display_at_hand = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
  const bool driver_asked = getenv("SDL_VIDEODRIVER") != nullptr;
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (attempt < 5) {
        SDL_Delay(20);
        continue;
      }
      FatalErrorf("SDL could not start its video: %s", SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless =
        driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
    if (!headless || !display_at_hand || driver_asked || attempt >= 5) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(20);
  }
}

}  // namespace

// ---- Lifecycle and event pump ----

void Os::Init() {
  gStartTime = std::chrono::steady_clock::now();
  if (!gSdlStarted) {
    // Joystick events arrive while the window is in the background too.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SIGINT and SIGTERM are ours (HearQuitSignals): SDL's handler would
    // keep a second signal from ending the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
      FatalErrorf("SDL could not start: %s", SDL_GetError());
    StartVideo();
    gSdlStarted = true;
  }
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  gQueue.SetCursor(static_cast<float>(x), static_cast<float>(y));
  // Joysticks already plugged in get their slots now, as later ones will
  // when they arrive.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenJoystick(i);
}

void Os::ShutDown() {
  HearQuitSignals(false);
  while (!gWindows.empty()) DestroyWindow(*gWindows.begin());
  for (int slot = 0; slot < gQueue.joysticks().NumSlots(); ++slot)
    if (gQueue.joysticks().IdAt(slot) >= 0) CloseJoystick(gQueue.joysticks().IdAt(slot));
  gQueue = OsLinuxEventQueue();
  gJoysticks.clear();
  if (gSdlStarted) SDL_Quit();
  gSdlStarted = false;
}

void Os::SetQuitHandler(void (*handler)()) {
  gQuitHandler = handler;
  HearQuitSignals(handler != nullptr);
}

std::vector<int> Os::QuitSignals() {
  return std::vector<int>(kQuitSignals, kQuitSignals + kNumQuitSignals);
}

void Os::HoldQuitSignals() {
  gQuitsHeld = 1;
  if (gQuitSignal != 0) alarm(0);
}

void Os::SetHeldQuitHandler(void (*hurry)()) { gHeldQuitHandler = hurry; }

void Os::Think() {
  gPumping = true;
  // One pump, then exactly what it queued: a steady stream of new events
  // (mouse motion) cannot keep the frame waiting.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(event);
  TakeQuitSignal();
  gPumping = false;
  gMarkerTime = static_cast<int32_t>(SDL_GetTicks());
  // A copy: nothing here may close a window, but stay safe if it does.
  std::vector<OsWindowData*> windows(gWindows.begin(), gWindows.end());
  for (OsWindowData* w : windows) WindowThink(w);
}

std::vector<Os::KeyEvent> Os::GetInputEvents(OsWindowData*) {
  return gQueue.Take(gMarkerTime);
}

// ---- Joysticks ----

void Os::RefreshJoysticks(OsWindowData*) {}

int Os::GetNumJoysticks(OsWindowData*) { return gQueue.joysticks().NumOccupied(); }

// ---- Cursor ----

void Os::ShowMouseCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Os::SetMousePosition(int x, int y) { SDL_WarpMouseGlobal(x, y); }

// ---- Time ----

int64_t Os::GetTimeMicro() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now() - gStartTime)
      .count();
}

int Os::GetTime() { return static_cast<int>(GetTimeMicro() / 1000); }

void Os::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- Services ----

void Os::MessageBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                               nullptr) != 0) {
    // No display to show it on: the text must not be lost.
    fprintf(stderr, "%s\n%s\n", title.c_str(), message.c_str());
  }
}

// Stubs (see Os.h): no folder is read.
std::vector<std::string> Os::ListFiles(const std::string&) { return {}; }

std::vector<std::string> Os::ListSubdirectories(const std::string&) { return {}; }

// ---- Threads ----

namespace {

struct ThreadStart {
  void (*function)(void*);
  void* argument;
};

void* RunThread(void* data) {
  ThreadStart start = *static_cast<ThreadStart*>(data);
  delete static_cast<ThreadStart*>(data);
  start.function(start.argument);
  return nullptr;
}

}  // namespace

struct OsMutex {
  pthread_mutex_t mutex;
};

void Os::StartThread(void (*function)(void*), void* argument) {
  pthread_t thread;
  ThreadStart* start = new ThreadStart{function, argument};
  if (pthread_create(&thread, nullptr, RunThread, start) != 0) {
    delete start;
    printf("Error forking thread\n");
    return;
  }
  // Nobody joins it.
  pthread_detach(thread);
}

OsMutex* Os::NewMutex() {
  OsMutex* m = new OsMutex;
  pthread_mutex_init(&m->mutex, nullptr);
  return m;
}

void Os::DeleteMutex(OsMutex* mutex) {
  if (!mutex) return;
  pthread_mutex_destroy(&mutex->mutex);
  delete mutex;
}

void Os::AcquireMutex(OsMutex* mutex) { pthread_mutex_lock(&mutex->mutex); }

void Os::ReleaseMutex(OsMutex* mutex) { pthread_mutex_unlock(&mutex->mutex); }

// ---- Window registry, used by the window half ----

void OsLinuxRegisterWindow(OsWindowData* window) { gWindows.insert(window); }
void OsLinuxUnregisterWindow(OsWindowData* window) { gWindows.erase(window); }
const std::set<OsWindowData*>& OsLinuxOpenWindows() { return gWindows; }
