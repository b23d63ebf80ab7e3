// Input through the whole pump: X input injected with xdotool, SDL events
// pushed, and SDL's virtual joysticks. Each test process has a display of its
// own, so focus and pointer belong to it alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Vund/source/Keys.h"
#include "Vund/source/Os.h"
#include "Vund/source/OsLinuxWindow.h"
#include "xdotool.h"

// Last: X11's headers define macros (None, Bool) that clash with the rest.
#include <SDL_syswm.h>
#undef None
#undef Bool

namespace {

// Each test gets a fresh layer and a 200 by 150 window, plus the window's X11 id as text for
// xdotool.
class OsInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Os::Init();
    window_ = Os::CreateWindow("input", -1, -1, 200, 150, false, 0, nullptr, false);
    ASSERT_NE(window_, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_VERSION must fill info.version before SDL_GetWindowWMInfo, which checks it.
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_->window, &info));
    // xdotool takes the window as a decimal number.
    x_window_ = std::to_string(info.info.x11.window);
    // Discards the events that window creation queued, so each test starts from an empty input
    // stream.
    Drain();
  }
  void TearDown() override {
    // The window is destroyed before ShutDown, the reverse of SetUp.
    Os::DestroyWindow(window_);
    Os::ShutDown();
  }

  static void Xdo(const std::vector<std::string>& args) {
    // xdotool's output is attached to the failure message so its error is visible.
    ChildResult r = RunXdotool(args);
    ASSERT_EQ(r.exit_code, 0) << r.output;
  }

  // Gives the window the keyboard focus and the pointer.
  void Focus() {
    // --sync makes xdotool return only once the focus change has happened, so the Drain below
    // catches its events.
    Xdo({"windowfocus", "--sync", x_window_});
    // (150, 140) is a screen position inside the window, whose content starts at (100, 100) and is
    // 200 by 150.
    Xdo({"mousemove", "--sync", "150", "140"});
    Drain();
  }

  // Pumps until `enough` holds for the events so far (markers left out) or
  // ten seconds pass (SDL's clock is monotonic); the last marker is kept in marker_.
  std::vector<Os::KeyEvent> Collect(
      const std::function<bool(const std::vector<Os::KeyEvent>&)>& enough) {
    std::vector<Os::KeyEvent> got;
    Uint32 start = SDL_GetTicks();
    // The unsigned subtraction stays correct across a wrap of SDL_GetTicks.
    while (SDL_GetTicks() - start < 10000) {
      Os::Think();
      std::vector<Os::KeyEvent> events = Os::GetInputEvents(window_);
      // GetInputEvents ends with a marker (as the queue tests show), so the last element goes to
      // marker_ and is left out of got.
      marker_ = events.back();
      got.insert(got.end(), events.begin(), events.end() - 1);
      // The predicate sees every event so far, motion included. On timeout whatever arrived is
      // returned and the test's own checks report the shortfall.
      if (enough(got)) break;
      SDL_Delay(5);
    }
    return got;
  }

  // Counts all events, motion included, unlike CountKeys.
  static std::function<bool(const std::vector<Os::KeyEvent>&)> AtLeast(size_t n) {
    return [n](const std::vector<Os::KeyEvent>& e) { return e.size() >= n; };
  }

  // The predicate holds at once, so this is one Think and one fetch.
  void Drain() { Collect([](const std::vector<Os::KeyEvent>&) { return true; }); }

  // Pumps until nothing arrives for 100 ms and five pumps (new joysticks
  // report their resting values a pump or two after they arrive, and a busy
  // machine may let 100 ms pass between two pumps).
  void Settle() {
    Uint32 quiet_since = SDL_GetTicks();
    int quiet_pumps = 0;
    // Stops only when 100 ms have passed since the last event and five pumps have run since it, so
    // a slow machine still pumps enough times.
    while (SDL_GetTicks() - quiet_since < 100 || quiet_pumps < 5) {
      Os::Think();
      ++quiet_pumps;
      // More than one event means something besides the marker arrived, so both quiet counts
      // restart.
      if (Os::GetInputEvents(window_).size() > 1) {
        quiet_since = SDL_GetTicks();
        quiet_pumps = 0;
      }
      SDL_Delay(5);
    }
  }

  OsWindowData* window_ = nullptr;
  std::string x_window_;
  // Set by every Collect; tests check the cursor and lock flags on it.
  Os::KeyEvent marker_;
};

struct Press {
  VundKey key;
  float press;
  bool operator==(const Press& o) const { return key == o.key && press == o.press; }
};
std::ostream& operator<<(std::ostream& os, const Press& p) {
  return os << "(" << p.key.index << ", " << p.key.device << ", " << p.press << ")";
}

// The key events, motion left out.
std::vector<Press> Keys(const std::vector<Os::KeyEvent>& events) {
  std::vector<Press> out;
  for (const Os::KeyEvent& e : events)
    if (e.key != kKeyNone) out.push_back({e.key, e.press_amount});
  return out;
}

size_t CountKeys(const std::vector<Os::KeyEvent>& events) { return Keys(events).size(); }

}  // namespace

TEST_F(OsInputTest, TypedKeysArriveInOrderWithSaneTimes) {
  Focus();
  Uint32 before = SDL_GetTicks();
  // Six keys give 14 events: five plain keys as a press and a release each, and shift+b as shift
  // down, b down, shift up, b up.
  Xdo({"key", "a", "Tab", "Insert", "KP_Enter", "shift+b", "F12"});
  std::vector<Os::KeyEvent> events =
      Collect([](const std::vector<Os::KeyEvent>& e) { return CountKeys(e) >= 14; });
  Uint32 after = SDL_GetTicks();
  const VundKey a('a', -1), b('b', -1);
  EXPECT_EQ(Keys(events), (std::vector<Press>{{a, 1}, {a, 0},
                                              {kKeyTab, 1}, {kKeyTab, 0},
                                              {kKeyInsert, 1}, {kKeyInsert, 0},
                                              {kKeyPadEnter, 1}, {kKeyPadEnter, 0},
                                              {kKeyLeftShift, 1}, {b, 1},
                                              {kKeyLeftShift, 0}, {b, 0},
                                              {kKeyF12, 1}, {kKeyF12, 0}}));
  // Times must not decrease and must lie between the test's own clock reads taken before and
  // after.
  int32_t last = 0;
  for (const Os::KeyEvent& e : events) {
    EXPECT_GE(e.time, static_cast<int32_t>(before));
    EXPECT_LE(e.time, static_cast<int32_t>(after));
    EXPECT_GE(e.time, last);
    last = e.time;
    EXPECT_FALSE(e.caps_lock);
  }
  EXPECT_EQ(marker_.key, kKeyNone);
  EXPECT_GE(marker_.time, last);
}

TEST_F(OsInputTest, LockKeysAreKeysAndFlags) {
  Focus();
  // Each key is a press and a release, so 8 events. Events 0 and 4 are the Caps Lock presses and 2
  // and 6 the a presses, the first with caps on and the second after it toggled off.
  Xdo({"key", "Caps_Lock", "a", "Caps_Lock", "a"});
  std::vector<Os::KeyEvent> events =
      Collect([](const std::vector<Os::KeyEvent>& e) { return CountKeys(e) >= 8; });
  std::vector<Os::KeyEvent> keys;
  for (const Os::KeyEvent& e : events)
    if (e.key != kKeyNone) keys.push_back(e);
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys[0].key, kKeyCapsLock);
  EXPECT_EQ(keys[2].key, VundKey('a', -1));
  EXPECT_TRUE(keys[2].caps_lock);
  EXPECT_EQ(keys[4].key, kKeyCapsLock);
  EXPECT_EQ(keys[6].key, VundKey('a', -1));
  EXPECT_FALSE(keys[6].caps_lock);
  EXPECT_FALSE(marker_.caps_lock);

  // The same sequence with Num Lock and KP_Enter; caps stays off throughout.
  Xdo({"key", "Num_Lock", "KP_Enter", "Num_Lock", "KP_Enter"});
  events = Collect([](const std::vector<Os::KeyEvent>& e) { return CountKeys(e) >= 8; });
  keys.clear();
  for (const Os::KeyEvent& e : events)
    if (e.key != kKeyNone) keys.push_back(e);
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys[0].key, kKeyNumLock);
  EXPECT_EQ(keys[2].key, kKeyPadEnter);
  EXPECT_TRUE(keys[2].num_lock);
  EXPECT_FALSE(keys[2].caps_lock);
  EXPECT_FALSE(keys[6].num_lock);
}

TEST_F(OsInputTest, MouseMotionButtonsAndWheel) {
  Focus();
  // From (150, 140), set by Focus, to (170, 130): a total move of (20, -10). It may arrive as
  // several motion events, hence the sums below.
  Xdo({"mousemove", "--sync", "170", "130"});
  std::vector<Os::KeyEvent> moved = Collect(AtLeast(1));
  ASSERT_FALSE(moved.empty());
  const Os::KeyEvent& motion = moved.back();
  EXPECT_EQ(motion.key, kKeyNone);
  // Screen coordinates: the window's content starts at (100, 100).
  EXPECT_EQ(motion.mouse_x, 170);
  EXPECT_EQ(motion.mouse_y, 130);
  int dx = 0, dy = 0;
  for (const Os::KeyEvent& e : moved) {
    dx += e.dx;
    dy += e.dy;
  }
  EXPECT_EQ(dx, 20);
  EXPECT_EQ(dy, -10);
  EXPECT_EQ(marker_.mouse_x, 170);
  EXPECT_EQ(marker_.mouse_y, 130);

  // X buttons 4 and 5 are wheel up and wheel down. The clicks give the three buttons, then a down
  // notch, then an up notch, each a press and a release: 10 key events.
  Xdo({"click", "1", "click", "2", "click", "3", "click", "5", "click", "4"});
  std::vector<Os::KeyEvent> events =
      Collect([](const std::vector<Os::KeyEvent>& e) { return CountKeys(e) >= 10; });
  EXPECT_EQ(Keys(events), (std::vector<Press>{{kKeyLeftMouseButton, 1},
                                              {kKeyLeftMouseButton, 0},
                                              {kKeyMiddleMouseButton, 1},
                                              {kKeyMiddleMouseButton, 0},
                                              {kKeyRightMouseButton, 1},
                                              {kKeyRightMouseButton, 0},
                                              {kKeyMouseWheelDown, 1},
                                              {kKeyMouseWheelDown, 0},
                                              {kKeyMouseWheelUp, 1},
                                              {kKeyMouseWheelUp, 0}}));
  for (const Os::KeyEvent& e : events) {
    // Buttons and notches report the cursor where the motion left it.
    EXPECT_EQ(e.mouse_x, 170);
    EXPECT_EQ(e.mouse_y, 130);
  }
  // A notch's press and release share their time.
  std::vector<Os::KeyEvent> wheel;
  for (const Os::KeyEvent& e : events)
    if (e.key == kKeyMouseWheelDown) wheel.push_back(e);
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_EQ(wheel[0].time, wheel[1].time);
}

TEST_F(OsInputTest, CursorWarpAndVisibility) {
  Focus();
  // The position is in screen coordinates; collecting goes on until a motion event reports it.
  Os::SetMousePosition(230, 200);
  std::vector<Os::KeyEvent> moved = Collect([](const std::vector<Os::KeyEvent>& e) {
    return !e.empty() && e.back().mouse_x == 230 && e.back().mouse_y == 200;
  });
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back().mouse_x, 230);
  EXPECT_EQ(moved.back().mouse_y, 200);
  Os::ShowMouseCursor(false);
  // SDL_QUERY reads the cursor state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  Os::ShowMouseCursor(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(OsInputTest, SdlRepeatsAreDropped) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The window id ties the pushed events to this window.
  e.key.windowID = SDL_GetWindowID(window_->window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_Q;
  SDL_PushEvent(&e);
  // The same event, now marked as a repeat, is pushed twice.
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  std::vector<Os::KeyEvent> events = Collect(AtLeast(1));
  // One more pump shows the repeats did not arrive later either.
  Os::Think();
  std::vector<Os::KeyEvent> more = Os::GetInputEvents(window_);
  EXPECT_EQ(Keys(events), (std::vector<Press>{{VundKey('q', -1), 1}}));
  EXPECT_EQ(more.size(), 1u);  // only the marker
}

namespace {

SDL_JoystickID AttachVirtual() {
  // Six axes, 33 buttons and one hat, so button 32 is one past the 32 button keys. SDL returns a
  // device index; its instance id is what the test keeps.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 33, 1);
  EXPECT_GE(index, 0) << SDL_GetError();
  return SDL_JoystickGetDeviceInstanceID(index);
}

void DetachVirtual(SDL_JoystickID id) {
  // Detaching takes a device index, so the device is found by its instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

}  // namespace

TEST_F(OsInputTest, VirtualJoysticksKeepTheirSlots) {
  EXPECT_EQ(Os::GetNumJoysticks(window_), 0);
  SDL_JoystickID first = AttachVirtual();
  SDL_JoystickID second = AttachVirtual();
  // Settle lets the layer open the new joysticks and drain the resting values they report.
  Settle();
  EXPECT_EQ(Os::GetNumJoysticks(window_), 2);

  // The layer opened them; drive the second one.
  SDL_Joystick* js = SDL_JoystickFromInstanceID(second);
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualAxis(js, 0, 32767);
  SDL_JoystickSetVirtualAxis(js, 3, -32768);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_RIGHTUP);
  SDL_JoystickSetVirtualButton(js, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, 31, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, 32, SDL_PRESSED);  // no key for it
  std::vector<Os::KeyEvent> events =
      Collect([](const std::vector<Os::KeyEvent>& e) { return e.size() >= 8; });
  std::vector<Press> keys = Keys(events);
  // Sorting by index makes the check independent of the order across axes, hat and buttons.
  std::sort(keys.begin(), keys.end(), [](const Press& a, const Press& b) {
    return a.key.index < b.key.index;
  });
  EXPECT_EQ(keys, (std::vector<Press>{{VundKey(0, 1), 1},
                                      {VundKey(7, 1), 1},
                                      {VundKey(12, 1), 1},
                                      {VundKey(13, 1), 1},
                                      {VundKey(14, 1), 0},
                                      {VundKey(15, 1), 0},
                                      {VundKey(28, 1), 1},
                                      {VundKey(59, 1), 1}}));

  // Unplugging the first leaves the second in slot 1; a new one takes slot 0.
  DetachVirtual(first);
  Settle();
  EXPECT_EQ(Os::GetNumJoysticks(window_), 1);
  // Worked: 0 scales to 128, the centre, which releases keys 1 and then 0 on device 1. This shows
  // the second joystick kept slot 1.
  SDL_JoystickSetVirtualAxis(js, 0, 0);
  std::vector<Os::KeyEvent> centred = Collect(AtLeast(2));
  EXPECT_EQ(Keys(centred), (std::vector<Press>{{VundKey(1, 1), 0}, {VundKey(0, 1), 0}}));

  // The third joystick takes the lowest free slot, 0.
  SDL_JoystickID third = AttachVirtual();
  Settle();
  EXPECT_EQ(Os::GetNumJoysticks(window_), 2);
  SDL_Joystick* js3 = SDL_JoystickFromInstanceID(third);
  ASSERT_NE(js3, nullptr);
  SDL_JoystickSetVirtualButton(js3, 2, SDL_PRESSED);
  std::vector<Os::KeyEvent> pressed = Collect(AtLeast(1));
  // Button 2 is key 28 + 2 = 30 on slot 0.
  EXPECT_EQ(Keys(pressed), (std::vector<Press>{{VundKey(30, 0), 1}}));
  DetachVirtual(second);
  DetachVirtual(third);
  Settle();
  // With all three detached the count is back to 0.
  EXPECT_EQ(Os::GetNumJoysticks(window_), 0);
}
