// SDL events to raw input events, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Vund/source/KeyTables.h"
#include "Vund/source/Keys.h"
#include "Vund/source/OsLinuxEvents.h"

namespace {

// Builds a keyboard event the way SDL delivers one. The state follows the type, so a down is
// pressed and an up is released. The defaults give no modifiers and no repeat.
SDL_Event KeyEvent(Uint32 type, Uint32 time, SDL_Scancode scancode, Uint16 mod = 0,
                   Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = time;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Motion in window coordinates (x, y) with the relative movement (dx, dy). The queue adds the
// window origin passed to Translate to get screen coordinates.
SDL_Event Motion(Uint32 time, int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.common.timestamp = time;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// Only the button and the time are set. The cursor position a button event reports comes from the
// queue's last motion, not from this event.
SDL_Event Button(Uint32 type, Uint32 time, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = time;
  e.button.button = button;
  return e;
}

// x is the horizontal notch count and y the vertical one. A flipped direction makes the queue read
// y with its sign inverted.
SDL_Event Wheel(Uint32 time, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.common.timestamp = time;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// All three joystick helpers stamp time 5, which the sorting test relies on to tie joystick events
// with a key event at that time.
SDL_Event JoyAxis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.common.timestamp = 5;
  e.jaxis.which = id;
  e.jaxis.axis = axis;
  e.jaxis.value = value;
  return e;
}

SDL_Event JoyHat(SDL_JoystickID id, Uint8 hat, Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.common.timestamp = 5;
  e.jhat.which = id;
  e.jhat.hat = hat;
  e.jhat.value = value;
  return e;
}

SDL_Event JoyButton(SDL_JoystickID id, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.common.timestamp = 5;
  e.jbutton.which = id;
  e.jbutton.button = button;
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The pending events as (index, device, press) for compact comparison.
struct Raw {
  int index, device;
  float press;
  // Press amounts compare exactly. The expected fractions in these tests are multiples of 1/128,
  // which a float holds exactly.
  bool operator==(const Raw& o) const {
    return index == o.index && device == o.device && press == o.press;
  }
};
std::ostream& operator<<(std::ostream& os, const Raw& r) {
  return os << "(" << r.index << ", " << r.device << ", " << r.press << ")";
}
// Copies pending() without consuming it, so a test can still index q.pending() afterwards.
std::vector<Raw> Pending(const OsLinuxEventQueue& q) {
  std::vector<Raw> out;
  for (const Os::KeyEvent& e : q.pending())
    out.push_back({e.key.index, e.key.device, e.press_amount});
  return out;
}

}  // namespace

TEST(OsLinuxKeyTable, ScancodesGiveTheKeysAtTheirPositions) {
  struct Case {
    SDL_Scancode scancode;
    VundKey key;
  } cases[] = {
      {SDL_SCANCODE_A, VundKey('a', -1)},      {SDL_SCANCODE_Z, VundKey('z', -1)},
      {SDL_SCANCODE_1, VundKey('1', -1)},      {SDL_SCANCODE_0, VundKey('0', -1)},
      {SDL_SCANCODE_GRAVE, VundKey('`', -1)},  {SDL_SCANCODE_APOSTROPHE, VundKey('\'', -1)},
      {SDL_SCANCODE_BACKSLASH, VundKey('\\', -1)},
      {SDL_SCANCODE_NONUSHASH, VundKey('\\', -1)},
      {SDL_SCANCODE_SPACE, VundKey(' ', -1)},  {SDL_SCANCODE_RETURN, kKeyEnter},
      {SDL_SCANCODE_ESCAPE, kKeyEscape},       {SDL_SCANCODE_BACKSPACE, kKeyBackspace},
      {SDL_SCANCODE_TAB, kKeyTab},             {SDL_SCANCODE_F1, kKeyF1},
      {SDL_SCANCODE_F12, kKeyF12},             {SDL_SCANCODE_KP_0, kKeyPad0},
      {SDL_SCANCODE_KP_9, kKeyPad9},           {SDL_SCANCODE_KP_ENTER, kKeyPadEnter},
      {SDL_SCANCODE_KP_PERIOD, kKeyPadPeriod}, {SDL_SCANCODE_KP_EQUALS, kKeyPadEquals},
      {SDL_SCANCODE_DELETE, kKeyDelete},       {SDL_SCANCODE_INSERT, kKeyInsert},
      {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},   {SDL_SCANCODE_UP, kKeyUp},
      {SDL_SCANCODE_RIGHT, kKeyRight},         {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
      {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
      {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen}, {SDL_SCANCODE_PAUSE, kKeyPause},
      {SDL_SCANCODE_LSHIFT, kKeyLeftShift},    {SDL_SCANCODE_RSHIFT, kKeyRightShift},
      {SDL_SCANCODE_LCTRL, kKeyLeftControl},   {SDL_SCANCODE_RCTRL, kKeyRightControl},
      {SDL_SCANCODE_LALT, kKeyLeftAlt},        {SDL_SCANCODE_RALT, kKeyRightAlt},
      {SDL_SCANCODE_LGUI, kKeyLeftGui},        {SDL_SCANCODE_RGUI, kKeyRightGui},
      // Positions the key space has no key for.
      {SDL_SCANCODE_F13, kKeyNone},            {SDL_SCANCODE_NONUSBACKSLASH, kKeyNone},
      {SDL_SCANCODE_UNKNOWN, kKeyNone},        {SDL_SCANCODE_MUTE, kKeyNone},
  };
  // Only index and device are compared; the scancode in the message names the failing row.
  for (const Case& c : cases) {
    VundKey key = OsLinuxKeyForScancode(c.scancode);
    EXPECT_EQ(key.index, c.key.index) << "scancode " << c.scancode;
    EXPECT_EQ(key.device, c.key.device) << "scancode " << c.scancode;
  }
  // Scancodes outside 0 to SDL_NUM_SCANCODES - 1 give no key.
  EXPECT_EQ(OsLinuxKeyForScancode(-1), kKeyNone);
  EXPECT_EQ(OsLinuxKeyForScancode(SDL_NUM_SCANCODES), kKeyNone);
}

TEST(OsLinuxKeyTable, GivesOnlyKeysInputCanTrack) {
  // First pass: every scancode that maps to a key at all must map to a keyboard key.
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    VundKey key = OsLinuxKeyForScancode(s);
    if (key == kKeyNone) continue;
    EXPECT_TRUE(key.IsKeyboardKey()) << "scancode " << s << " gives " << key.index;
  }
  // Every position by its USB usage number (SDL's scancodes are those): the
  // keys listed, and no key at every other one.
  std::map<int, VundKey> want;
  // Worked: usage 4 is 'a' and 29 is 'z'. Usages 30 to 38 are '1' to '9', and 39 is '0', since 0
  // follows 9 on the row.
  for (int i = 0; i < 26; ++i) want[4 + i] = VundKey('a' + i, -1);
  for (int i = 0; i < 9; ++i) want[30 + i] = VundKey('1' + i, -1);
  want[39] = VundKey('0', -1);
  const std::pair<int, VundKey> keys[] = {
      {40, kKeyEnter}, {41, kKeyEscape}, {42, kKeyBackspace}, {43, kKeyTab},
      {44, VundKey(' ', -1)}, {45, VundKey('-', -1)}, {46, VundKey('=', -1)},
      {47, VundKey('[', -1)}, {48, VundKey(']', -1)}, {49, VundKey('\\', -1)},
      {50, VundKey('\\', -1)}, {51, VundKey(';', -1)}, {52, VundKey('\'', -1)},
      {53, VundKey('`', -1)}, {54, VundKey(',', -1)}, {55, VundKey('.', -1)},
      {56, VundKey('/', -1)}, {57, kKeyCapsLock},
      {58, kKeyF1}, {59, kKeyF2}, {60, kKeyF3}, {61, kKeyF4}, {62, kKeyF5}, {63, kKeyF6},
      {64, kKeyF7}, {65, kKeyF8}, {66, kKeyF9}, {67, kKeyF10}, {68, kKeyF11}, {69, kKeyF12},
      {70, kKeyPrintScreen}, {71, kKeyScrollLock}, {72, kKeyPause}, {73, kKeyInsert},
      {74, kKeyHome}, {75, kKeyPageUp}, {76, kKeyDelete}, {77, kKeyEnd}, {78, kKeyPageDown},
      {79, kKeyRight}, {80, kKeyLeft}, {81, kKeyDown}, {82, kKeyUp}, {83, kKeyNumLock},
      {84, kKeyPadDivide}, {85, kKeyPadMultiply}, {86, kKeyPadMinus}, {87, kKeyPadPlus},
      {88, kKeyPadEnter}, {89, kKeyPad1}, {90, kKeyPad2}, {91, kKeyPad3}, {92, kKeyPad4},
      {93, kKeyPad5}, {94, kKeyPad6}, {95, kKeyPad7}, {96, kKeyPad8}, {97, kKeyPad9},
      {98, kKeyPad0}, {99, kKeyPadPeriod}, {103, kKeyPadEquals},
      {224, kKeyLeftControl}, {225, kKeyLeftShift}, {226, kKeyLeftAlt}, {227, kKeyLeftGui},
      {228, kKeyRightControl}, {229, kKeyRightShift}, {230, kKeyRightAlt}, {231, kKeyRightGui},
  };
  // Positions 49 and 50 both give backslash, matching BACKSLASH and NONUSHASH in the test above.
  for (const auto& k : keys) want[k.first] = k.second;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    // count() is checked before operator[] so the lookup never inserts into want.
    VundKey expected = want.count(s) ? want[s] : kKeyNone;
    VundKey key = OsLinuxKeyForScancode(s);
    EXPECT_TRUE(key.index == expected.index && key.device == expected.device)
        << "scancode " << s << " gives " << key.index << ", not " << expected.index;
  }
}

TEST(OsLinuxKeyTable, HoldsEveryKeyOfTheMacTable) {
  std::vector<VundKey> ours;
  // Every scancode is mapped once up front, so each Mac key needs only a search of this list.
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) ours.push_back(OsLinuxKeyForScancode(s));
  for (int code = 0; code < kNumMacKeyCodes; ++code) {
    VundKey key = kMacKeyCodeTable[code];
    // Entries with index 0 and kKeyAny are skipped. Every other key the Mac table gives must come
    // from some scancode here.
    if (key.index == 0 || key == kKeyAny) continue;
    EXPECT_NE(std::find(ours.begin(), ours.end(), key), ours.end())
        << "Mac code " << code << " (" << key.GetName() << ") has no position";
  }
}

TEST(OsLinuxEvents, KeysPressAndReleaseWithTheirTimeAndLocks) {
  OsLinuxEventQueue q;
  // The last three Translate arguments are the window's screen position and a modifier state. Key
  // events take their lock flags from their own mod instead: the down below reports caps lock
  // although 0 is passed here.
  q.Translate(KeyEvent(SDL_KEYDOWN, 100, SDL_SCANCODE_A, KMOD_CAPS), 0, 0, 0);
  // repeat = 1 is dropped, so the held key leaves one down.
  q.Translate(KeyEvent(SDL_KEYDOWN, 101, SDL_SCANCODE_A, KMOD_CAPS, 1), 0, 0, 0);  // repeat
  q.Translate(KeyEvent(SDL_KEYUP, 102, SDL_SCANCODE_A, KMOD_NUM), 0, 0, 0);
  // F13 has no key (see the table test), so nothing is queued and two events remain.
  q.Translate(KeyEvent(SDL_KEYDOWN, 103, SDL_SCANCODE_F13), 0, 0, 0);  // no key
  ASSERT_EQ(q.pending().size(), 2u);
  const Os::KeyEvent& down = q.pending()[0];
  const Os::KeyEvent& up = q.pending()[1];
  EXPECT_EQ(down.key, VundKey('a', -1));
  EXPECT_EQ(down.press_amount, 1);
  EXPECT_EQ(down.time, 100);
  EXPECT_TRUE(down.caps_lock);
  EXPECT_FALSE(down.num_lock);
  EXPECT_EQ(up.press_amount, 0);
  EXPECT_EQ(up.time, 102);
  // The up carries its own modifiers (caps off, num on), not those of the down.
  EXPECT_FALSE(up.caps_lock);
  EXPECT_TRUE(up.num_lock);
}

TEST(OsLinuxEvents, MouseMotionAndButtonsInScreenCoordinates) {
  OsLinuxEventQueue q;
  // The window sits at (100, 50) on the screen.
  q.Translate(Motion(10, 5, 7, 3, -2), 100, 50, KMOD_NUM);
  q.Translate(Button(SDL_MOUSEBUTTONDOWN, 11, SDL_BUTTON_LEFT), 100, 50, 0);
  q.Translate(Button(SDL_MOUSEBUTTONDOWN, 12, SDL_BUTTON_MIDDLE), 100, 50, 0);
  q.Translate(Button(SDL_MOUSEBUTTONUP, 13, SDL_BUTTON_RIGHT), 100, 50, 0);
  // X1 has no key, so it adds nothing and four events remain.
  q.Translate(Button(SDL_MOUSEBUTTONDOWN, 14, SDL_BUTTON_X1), 100, 50, 0);  // ignored
  ASSERT_EQ(q.pending().size(), 4u);
  const Os::KeyEvent& motion = q.pending()[0];
  EXPECT_EQ(motion.key, kKeyNone);
  EXPECT_EQ(motion.dx, 3);
  EXPECT_EQ(motion.dy, -2);
  EXPECT_EQ(motion.mouse_x, 105);
  EXPECT_EQ(motion.mouse_y, 57);
  EXPECT_TRUE(motion.num_lock);
  // Motion is queued with kKeyNone, whose index shows here as -2. The right button was an up, so
  // its press is 0.
  EXPECT_EQ(Pending(q), (std::vector<Raw>{{-2, -1, 0},
                                          {kKeyLeftMouseButton.index, -1, 1},
                                          {kKeyMiddleMouseButton.index, -1, 1},
                                          {kKeyRightMouseButton.index, -1, 0}}));
  // Buttons carry the cursor where the last motion left it.
  EXPECT_EQ(q.pending()[3].mouse_x, 105);
  EXPECT_EQ(q.pending()[3].mouse_y, 57);
  // Relative movement belongs only to motion; button events carry dx 0.
  EXPECT_EQ(q.pending()[3].dx, 0);
}

TEST(OsLinuxEvents, WheelNotchIsAPressAndAReleaseAtOneTime) {
  struct Case {
    int x, y;
    Uint32 direction;
    std::vector<Raw> expected;
  } cases[] = {
      {0, -1, SDL_MOUSEWHEEL_NORMAL, {{305, -1, 1}, {305, -1, 0}}},
      {0, 2, SDL_MOUSEWHEEL_NORMAL, {{304, -1, 2}, {304, -1, 0}}},
      {0, 1, SDL_MOUSEWHEEL_FLIPPED, {{305, -1, 1}, {305, -1, 0}}},
      {3, 0, SDL_MOUSEWHEEL_NORMAL, {}},  // horizontal only
  };
  for (const Case& c : cases) {
    OsLinuxEventQueue q;
    // Each vertical notch becomes a press whose amount is the notch count, then a release. Worked:
    // y = 2 gives key 304 pressed 2 then released. y = -1 gives 305. Flipped y = 1 reads as -1, so
    // it also gives 305. x alone adds nothing.
    q.Translate(Wheel(40, c.x, c.y, c.direction), 0, 0, 0);
    EXPECT_EQ(Pending(q), c.expected) << "wheel " << c.x << ", " << c.y;
    // Both the press and the release take the wheel event's time of 40.
    for (const Os::KeyEvent& e : q.pending()) EXPECT_EQ(e.time, 40);
  }
}

TEST(OsLinuxEvents, AxisScaleMeetsTheByteRule) {
  // All four checks fit (value + 32768) / 256 rounded down. For example, -1 gives 32767 / 256 =
  // 127 and 0 gives 32768 / 256 = 128.
  EXPECT_EQ(OsLinuxAxisTo255(-32768), 0);
  EXPECT_EQ(OsLinuxAxisTo255(32767), 255);
  EXPECT_EQ(OsLinuxAxisTo255(0), 128);
  EXPECT_EQ(OsLinuxAxisTo255(-1), 127);
}

TEST(OsLinuxEvents, JoystickAxisValues) {
  struct Case {
    int axis, value;
    std::vector<Raw> expected;
  } cases[] = {
      {0, 0, {{1, 0, 1}}},
      {0, 255, {{0, 0, 1}}},
      {0, 200, {{0, 0, 0.5703125f}}},
      {0, 127, {{1, 0, 0}, {0, 0, 0}}},
      {0, 128, {{1, 0, 0}, {0, 0, 0}}},
      {0, 126, {{1, 0, 1 - 126 / 128.0f}}},
      {0, 129, {{0, 0, 2 / 128.0f}}},
      {5, 0, {{11, 0, 1}}},
      {6, 0, {}},  // the key space has six axes
  };
  for (const Case& c : cases) {
    OsLinuxEventQueue q;
    // Axis a owns keys 2a (high side) and 2a + 1 (low side). Worked: 200 gives (200 - 127) / 128 =
    // 0.5703125 on key 0. 126 gives (128 - 126) / 128 on key 1. 127 and 128 are the centre and
    // release key 1, then key 0. Axis 5 maps to keys 10 and 11, and axis 6 has none.
    q.AddJoystickAxis(5, 0, c.axis, c.value);
    EXPECT_EQ(Pending(q), c.expected) << "axis " << c.axis << " value " << c.value;
  }
}

TEST(OsLinuxEvents, JoystickHatAndButtons) {
  struct Case {
    Uint8 value;
    std::vector<Raw> expected;
  } hats[] = {
      {SDL_HAT_RIGHTUP, {{12, 0, 1}, {13, 0, 1}, {14, 0, 0}, {15, 0, 0}}},
      {SDL_HAT_LEFTDOWN, {{12, 0, 0}, {13, 0, 0}, {14, 0, 1}, {15, 0, 1}}},
      {SDL_HAT_CENTERED, {{12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {15, 0, 0}}},
  };
  for (const Case& c : hats) {
    OsLinuxEventQueue q;
    // Every change of hat 0 reports all four of its keys, 12 to 15, each pressed or released.
    // Worked: RIGHTUP presses 12 and 13 and releases 14 and 15.
    q.AddJoystickHat(5, 0, 0, c.value);
    EXPECT_EQ(Pending(q), c.expected) << "hat " << int(c.value);
  }
  OsLinuxEventQueue q;
  // Hat 1 has no keys, so nothing is queued for it.
  q.AddJoystickHat(5, 0, 1, SDL_HAT_UP);  // only hat 0
  // Button b is key 28 + b on the given device, so 0 gives 28 and 31 gives 59. 32 would be 60,
  // past the button keys, so it is dropped.
  q.AddJoystickButton(5, 2, 0, true);
  q.AddJoystickButton(5, 2, 31, false);
  q.AddJoystickButton(5, 2, 32, true);  // beyond the 32 button keys
  EXPECT_EQ(Pending(q), (std::vector<Raw>{{28, 2, 1}, {59, 2, 0}}));
}

TEST(OsLinuxEvents, JoystickEventsGoToTheirSlotOnly) {
  OsLinuxEventQueue q;
  // Attach places SDL instance ids in slots: 40 in slot 0 and 41 in slot 1. Events carry the slot
  // as their device, not the id.
  q.joysticks().Attach(40);
  q.joysticks().Attach(41);
  q.Translate(JoyButton(41, 2, true), 0, 0, 0);
  // 32767 scales to 255, a full press of axis 1's high key 2 on slot 0, with no release of key 3.
  q.Translate(JoyAxis(40, 1, 32767), 0, 0, 0);
  // SDL_HAT_UP presses key 12 and releases 13 to 15 on slot 1.
  q.Translate(JoyHat(41, 0, SDL_HAT_UP), 0, 0, 0);
  // Id 99 was never attached, so its button is dropped.
  q.Translate(JoyButton(99, 0, true), 0, 0, 0);  // not tracked
  EXPECT_EQ(Pending(q), (std::vector<Raw>{{30, 1, 1},
                                          {2, 0, 1},
                                          {12, 1, 1},
                                          {13, 1, 0},
                                          {14, 1, 0},
                                          {15, 1, 0}}));
}

TEST(OsLinuxJoystickSlots, KeepTheirSlotAndReuseTheLowestFree) {
  OsLinuxJoystickSlots slots;
  EXPECT_EQ(slots.Attach(7), 0);
  EXPECT_EQ(slots.Attach(8), 1);
  // Re-attaching a placed id returns its slot and occupies nothing new.
  EXPECT_EQ(slots.Attach(7), 0);  // already placed
  EXPECT_EQ(slots.NumOccupied(), 2);
  EXPECT_EQ(slots.Detach(7), 0);
  // Detaching an id that holds no slot gives -1.
  EXPECT_EQ(slots.Detach(7), -1);
  EXPECT_EQ(slots.SlotOf(8), 1);
  EXPECT_EQ(slots.NumOccupied(), 1);
  // Lowest free slot first: slot 0, freed by 7, goes to 9. Then 10 skips slot 1, still held by 8,
  // and takes slot 2.
  EXPECT_EQ(slots.Attach(9), 0);
  EXPECT_EQ(slots.Attach(10), 2);
  EXPECT_EQ(slots.IdAt(1), 8);
  // An unoccupied slot gives -1.
  EXPECT_EQ(slots.IdAt(5), -1);
  EXPECT_EQ(slots.NumOccupied(), 3);
}

TEST(OsLinuxEvents, TakeSortsByTimeKeepsArrivalOrderAndEndsWithTheMarker) {
  OsLinuxEventQueue q;
  q.joysticks().Attach(3);
  q.Translate(KeyEvent(SDL_KEYDOWN, 20, SDL_SCANCODE_B, KMOD_CAPS), 0, 0, 0);
  // Two devices at one time: arrival order, whatever their key indexes.
  q.Translate(JoyButton(3, 0, true), 0, 0, 0);  // time 5, index 28
  // Ties at one time keep arrival order, so joystick 28, key 97 and joystick 29 stay as queued
  // rather than sorted by index.
  q.Translate(KeyEvent(SDL_KEYDOWN, 5, SDL_SCANCODE_A), 0, 0, 0);  // index 97
  q.Translate(JoyButton(3, 1, true), 0, 0, 0);  // time 5, index 29
  q.Translate(KeyEvent(SDL_KEYUP, 3, SDL_SCANCODE_A), 0, 0, 0);
  // The motion at time 20 ties with the B down queued earlier and so follows it.
  q.Translate(Motion(20, 10, 20, 1, 1), 300, 400, KMOD_CAPS);

  // Worked order: A up at 3; the three time-5 events as they arrived; B down and the motion at 20;
  // then the marker at the time given to Take, 25.
  std::vector<Os::KeyEvent> events = q.Take(25);
  std::vector<Raw> keys;
  std::vector<int> times;
  for (const Os::KeyEvent& e : events) {
    keys.push_back({e.key.index, e.key.device, e.press_amount});
    times.push_back(e.time);
  }
  EXPECT_EQ(keys, (std::vector<Raw>{{97, -1, 0},
                                    {28, 0, 1},
                                    {97, -1, 1},
                                    {29, 0, 1},
                                    {98, -1, 1},
                                    {-2, -1, 0},
                                    {-2, -1, 0}}));
  EXPECT_EQ(times, (std::vector<int>{3, 5, 5, 5, 20, 20, 25}));

  const Os::KeyEvent& marker = events.back();
  EXPECT_EQ(marker.dx, 0);
  // The marker reports the cursor where the last motion left it: (10, 20) + (300, 400) = (310,
  // 420), with no relative movement.
  EXPECT_EQ(marker.mouse_x, 310);
  EXPECT_EQ(marker.mouse_y, 420);
  EXPECT_FALSE(marker.caps_lock);  // locks are always off on the marker
  EXPECT_FALSE(marker.num_lock);

  // The queue is empty afterwards: only a marker next time.
  std::vector<Os::KeyEvent> next = q.Take(30);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].key, kKeyNone);
  EXPECT_EQ(next[0].time, 30);
}
