// A scripted Os for logic tests, linked in place of the Linux Os layer and of
// the window's GL calls (the fake_os library instead of vund_os_linux): a
// settable clock that sleeping and swapping advance, window size, position,
// focus and joystick count, time-stamped raw events, a quit request, and
// counts of what the framework asked for.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Vund/source/Keys.h"

namespace FakeOs {

struct State {
  int time = 1000;            // Os::GetTime and the event clock, in ms
  int width = 0, height = 0;  // what Os::GetWindowSize reports
  int x = 100, y = 100;       // window position on the screen
  bool in_focus = true;
  bool lost_focus = false;    // reported once by GetWindowFocusState
  bool minimized = false;
  int num_joysticks = 0;
  bool num_lock = false, caps_lock = false;  // carried by queued events
  int mouse_x = 0, mouse_y = 0;              // screen coordinates
  int micro = 0;              // microseconds past `time` (moved only by a waiting swap)
  int swap_ms = 0;            // each swap takes this long
  int refresh_rate = 60;
  // A display that refreshes refresh_rate times a second from time 0: each
  // swap then also waits for the next refresh (at or after its end).
  bool swap_waits = false;
  bool swap_interval_refused = false;  // Os::EnableVSync(true) reports false
  bool fail_create = false;   // every CreateWindow fails
  int fail_creates = 0;       // so many next CreateWindow calls fail
  std::vector<std::pair<int, int>> modes;  // GetFullScreenModes
  std::vector<std::string> files;          // ListFiles
  std::vector<std::string> subdirectories;  // ListSubdirectories
  // What the framework asked for.
  int inits = 0, shutdowns = 0, pumps = 0, refresh_reads = 0;
  int creates = 0, destroys = 0, swaps = 0, set_sizes = 0, vsync_enables = 0;
  int last_set_width = 0, last_set_height = 0;
  int open_windows = 0;
  bool cursor_shown = true;
  std::vector<std::string> titles;
  std::vector<int> sleeps;
  std::vector<std::string> message_boxes;  // "title: message"
  void (*quit_handler)() = nullptr;        // as set by Os::SetQuitHandler
  bool quit_requested = false;             // handled by the next Os::Think
  // Runs first in every Os::Think: a test's script over whole System frames
  // (events and quit requests made there are seen by that frame).
  std::function<void()> on_pump;
  // GL stand-in counters.
  int gl_setups = 0, gl_releases = 0, gl_frames = 0, gl_viewports = 0;
  int last_viewport_w = 0, last_viewport_h = 0;
};

State& state();
// A fresh state; the quit handler set by the framework is kept, as the real
// layer keeps it until it is set again.
void Reset();
// A raw key event at the present time (or the given one).
void Key(const VundKey& key, float amount);
void KeyAt(int time, const VundKey& key, float amount);
// Mouse motion by (dx, dy); moves the cursor too.
void Motion(int dx, int dy);
// Loses or regains the window's focus.
void SetFocus(bool in_focus);
// The user asks to quit (closes the window): like the real layer, the
// handler runs from inside the next Os::Think, and not at all without one.
void RequestQuit();

}  // namespace FakeOs
