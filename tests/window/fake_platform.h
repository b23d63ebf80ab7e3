// A scripted platform for logic tests, linked in place of the Linux Os layer
// and of the window's GL calls: a settable clock, window size, position,
// focus and joystick count, and time-stamped raw events.
#pragma once

#include <string>
#include <vector>

#include "Vund/source/Keys.h"

class VundWindow;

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
  bool fail_create = false;  // every CreateWindow fails
  int fail_creates = 0;      // so many next CreateWindow calls fail
  // What the framework asked for.
  int creates = 0, destroys = 0, swaps = 0, set_sizes = 0;
  int last_set_width = 0, last_set_height = 0;
  int open_windows = 0;
  bool cursor_shown = true;
  std::vector<std::string> titles;
  // GL stand-in counters.
  int gl_setups = 0, gl_releases = 0, gl_frames = 0, gl_viewports = 0;
  int last_viewport_w = 0, last_viewport_h = 0;
};

State& state();
void Reset();
// A raw key event at the present time (or the given one).
void Key(const VundKey& key, float amount);
void KeyAt(int time, const VundKey& key, float amount);
// Mouse motion by (dx, dy); moves the cursor too.
void Motion(int dx, int dy);
// Loses or regains the window's focus.
void SetFocus(bool in_focus);

}  // namespace FakeOs

// The window whose Input the accessor input() hands out.
void SetTestWindow(VundWindow* window);
