// The framework's only contact with the operating system. Every operation is
// static; each platform links exactly one implementation (OsLinux over SDL2,
// or a fake for tests). Nothing above this header may know which one it got.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Keys.h"

class Image;

// One open OS window with its GL context. Owned by the OS layer; callers only
// pass the pointer back.
struct OsWindowData;

// A plain mutex; opaque to callers.
struct OsMutex;

class Os {
 public:
  // One raw input record, handed to Input once per frame.
  struct KeyEvent {
    VundKey key;                  // None for mouse motion and the closing marker
    float press_amount = 0;       // 0 = up
    int32_t dx = 0, dy = 0;       // mouse motion, only with key None
    int32_t time = 0;             // milliseconds of the event clock
    int32_t mouse_x = 0, mouse_y = 0;  // cursor in screen coordinates
    bool num_lock = false, caps_lock = false;
  };

  // ---- Lifecycle and event pump ----

  // Starts the clock, the event sources and the joystick tracking. Runs once,
  // before anything else of the framework.
  static void Init();
  static void ShutDown();
  // One pump: platform events become raw events queued for GetInputEvents;
  // then every open window's context is made current.
  static void Think();
  // Called from inside Think when the user asks to quit (closing the window
  // included), only while the pump runs; the framework destroys its window
  // there, which ends the host loop. Null (the default) ignores the request.
  // While one is set, SIGINT, SIGTERM and SIGHUP are such a request on Linux
  // (those the process started with ignored stay ignored); a second signal,
  // or one no pump takes within 2 s, ends the program. Copies of the first
  // that come within 1 s of it (one signal to a process group, passed on
  // by the group's other processes, late on a busy machine) are the first.
  static void SetQuitHandler(void (*handler)());
  // From the failure path, which must run to its end: from here on, quit
  // signals are dropped, but for one that comes after another (a person's
  // second Ctrl-C), which calls the handler set here (null: none) to hurry
  // the path along, and one after that (1 s or more), which ends the
  // program at once by its signal. Both safe in a signal handler.
  static void HoldQuitSignals();
  static void SetHeldQuitHandler(void (*hurry)());
  // The signals that ask to quit as above; none on the tests' scripted Os.
  // The run command's and the display wrapper's traps pass on the same ones
  // (a test holds them to this list).
  static std::vector<int> QuitSignals();
  // The raw events since the last call, sorted by time, always closed by a
  // marker (key None, press 0, no motion, locks off) at the current event time.
  static std::vector<KeyEvent> GetInputEvents(OsWindowData* window);

  // ---- Windows and GL context ----

  // A window (or full screen when asked) with a compatibility-profile GL
  // context made current. x = y = -1 places a window at (100, 100). Null when
  // full screen cannot be had at exactly that size. The Linux layer uses
  // neither the icon nor is_resizable: the user may always resize a window
  // (never full screen), and the framework lays out at the valid size.
  static OsWindowData* CreateWindow(const std::string& title, int x, int y,
                                    int width, int height, bool full_screen,
                                    int16_t stencil_bits, const Image* icon,
                                    bool is_resizable);
  // Closes the window and destroys its context; the pointer dies with it.
  static void DestroyWindow(OsWindowData* window);
  static void SetTitle(OsWindowData* window, const std::string& title);
  // Does nothing on Linux (the window keeps the window system's icon).
  static void SetIcon(OsWindowData* window, const Image* icon);
  // The framework's valid size for the window. The Linux layer does nothing:
  // the OS window keeps the size the user gave it, and the window's step
  // draws its valid size inside that.
  static void SetWindowSize(OsWindowData* window, int width, int height);
  // Size of the drawable area in pixels.
  static void GetWindowSize(OsWindowData* window, int* width, int* height);
  // Top left of the content area in screen coordinates.
  static void GetWindowPosition(OsWindowData* window, int* x, int* y);
  static bool IsWindowMinimized(OsWindowData* window);
  // focus_changed: the window gave up the focus since the last call (the
  // call clears it). Full screen is always in focus.
  static void GetWindowFocusState(OsWindowData* window, bool* is_in_focus,
                                  bool* focus_changed);
  // Per-frame upkeep of one window: makes its context current.
  static void WindowThink(OsWindowData* window);
  // Makes the window's context current; reports and returns without one.
  static void SetCurrentContext(OsWindowData* window);
  static void SwapBuffers(OsWindowData* window);
  // Runs work(data) in a second context of the window whose context is
  // current, made on first use and sharing that one's objects, then makes
  // the first current again: for uploads that the first would compile into
  // the display list it is compiling. False, work not run, when there is no
  // such context.
  static bool RunInSharedContext(void (*work)(void* data), void* data);
  // Whether the window system holds the window's picture exactly as the
  // last swap presented it and ReadPresented can give it back now. False
  // where it cannot be told or had (a caller then keeps its own copy).
  static bool CanReadPresented(OsWindowData* window);
  // The frame last presented, width x height pixels from the top left, top
  // row first, 4 bytes a pixel: red, green, blue, 255. False when it cannot
  // be read (the buffer's contents are then unspecified).
  static bool ReadPresented(OsWindowData* window, int width, int height,
                            unsigned char* rgba);
  // Swap interval 1 or 0 on every open window; a refusal is not an error.
  // True when every open window's swap now waits for the display (the
  // interval was taken); false when switching off or when a window refused.
  static bool EnableVSync(bool enable);
  // The main display's refresh rate in Hz; never 0 (60 when unknown).
  static int GetRefreshRate();
  // The main display's modes as (width, height), ascending, no duplicates.
  static std::vector<std::pair<int, int>> GetFullScreenModes();

  // ---- Joysticks ----

  // Does nothing on Linux: the event pump tracks joysticks as they come and go.
  static void RefreshJoysticks(OsWindowData* window);
  // Number of occupied joystick slots. A joystick keeps its slot (its device
  // number in VundKey) while plugged in; a new one takes the lowest free slot.
  static int GetNumJoysticks(OsWindowData* window);

  // ---- Cursor ----

  static void ShowMouseCursor(bool show);
  // Warps the cursor to the screen point (x, y).
  static void SetMousePosition(int x, int y);

  // ---- Time ----

  // Milliseconds since Init: GetTimeMicro() / 1000, truncated, on the same
  // clock.
  static int GetTime();
  // Microseconds since Init, monotonic.
  static int64_t GetTimeMicro();
  static void Sleep(int ms);

  // ---- Services ----

  // A modal alert until dismissed.
  static void MessageBox(const std::string& title, const std::string& message);
  // Stubs: the Linux layer lists nothing and returns an empty list whatever
  // the folder holds (nothing in the framework or the engine asks for one).
  // The tests' scripted Os returns what a test sets.
  static std::vector<std::string> ListFiles(const std::string& directory);
  static std::vector<std::string> ListSubdirectories(const std::string& directory);

  // ---- Threads (no caller; the framework runs on one thread) ----

  // Runs function(argument) on a new thread; prints "Error forking thread"
  // when one cannot be started.
  static void StartThread(void (*function)(void*), void* argument);
  static OsMutex* NewMutex();
  static void DeleteMutex(OsMutex* mutex);
  static void AcquireMutex(OsMutex* mutex);
  static void ReleaseMutex(OsMutex* mutex);
};
