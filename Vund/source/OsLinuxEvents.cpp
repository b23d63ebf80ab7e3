/*
 * Turns SDL input events into Os::KeyEvent records in one growing queue and hands them out on
 * Take. Translate picks the event kind, keeps the cursor and lock state current, and then calls
 * Add, either directly or through the joystick helpers. Add stamps each record with that cursor
 * and those locks. Joystick events are kept only for instance ids that OsLinuxJoystickSlots has
 * given a slot, and that slot becomes the key's device number. Take sorts the queue, empties it
 * and appends the closing marker.
 */
#include "OsLinuxEvents.h"

#include <algorithm>

namespace {

// Each axis takes two key indexes, positive at 2 * axis and negative at 2 * axis + 1, so six axes
// fill 0 to 11.
const int kMaxJoystickAxes = 6;      // indexes 0 to 11
const int kMaxJoystickButtons = 32;  // indexes 28 to 59
// Hat 0's four directions take 12 to 15; this file produces no key between 16 and 27.
const int kFirstHatIndex = 12;
const int kFirstButtonIndex = 28;



}  // namespace

// ---- Joystick slots ----

int OsLinuxJoystickSlots::Attach(SDL_JoystickID id) {
  // An id that already holds a slot keeps it, so attaching twice gives the same slot.
  int slot = SlotOf(id);
  if (slot >= 0) return slot;
  // The first free entry wins: with ids [5, -1, 7], attaching 9 gives slot 1. With no free entry
  // the list grows by one.
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] < 0) {
      ids_[i] = id;
      return static_cast<int>(i);
    }
  }
  ids_.push_back(id);
  return static_cast<int>(ids_.size()) - 1;
}

int OsLinuxJoystickSlots::Detach(SDL_JoystickID id) {
  int slot = SlotOf(id);
  // The entry becomes -1 rather than being erased, so every other joystick keeps its slot number.
  if (slot >= 0) ids_[slot] = -1;
  return slot;
}

int OsLinuxJoystickSlots::SlotOf(SDL_JoystickID id) const {
  // Negative ids never match, so the -1 that marks a free slot is never reported as a joystick.
  if (id < 0) return -1;
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return static_cast<int>(i);
  return -1;
}

SDL_JoystickID OsLinuxJoystickSlots::IdAt(int slot) const {
  if (slot < 0 || slot >= NumSlots()) return -1;
  return ids_[slot];
}

int OsLinuxJoystickSlots::NumOccupied() const {
  return static_cast<int>(std::count_if(ids_.begin(), ids_.end(),
                                        [](SDL_JoystickID id) { return id >= 0; }));
}

// Shifting up by 32768 gives 0..65535, and dropping the low eight bits leaves 0..255: -32768 gives
// 0, 0 gives 128, and 32767 gives 255.
int OsLinuxAxisTo255(int16_t value) { return (int(value) + 32768) >> 8; }

// ---- The queue ----

void OsLinuxEventQueue::Add(int32_t time, const VundKey& key, float press, int dx,
                            int dy) {
  Os::KeyEvent e;
  e.key = key;
  e.press_amount = press;
  e.dx = dx;
  e.dy = dy;
  e.time = time;
  // Each record carries the cursor and lock state as they stand when it is queued, that is, as set
  // by the Translate step that queued it.
  e.mouse_x = cursor_x();
  e.mouse_y = cursor_y();
  e.num_lock = num_lock_;
  e.caps_lock = caps_lock_;
  events_.push_back(e);
}

void OsLinuxEventQueue::SetLocks(uint16_t mod_state) {
  caps_lock_ = (mod_state & KMOD_CAPS) != 0;
  num_lock_ = (mod_state & KMOD_NUM) != 0;
}

void OsLinuxEventQueue::Translate(const SDL_Event& event, int window_x, int window_y,
                                  uint16_t mod_state) {
  // SDL's millisecond timestamp, cut to 32 bits.
  const int32_t time = static_cast<int32_t>(event.common.timestamp);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The locks come from the key event's own modifiers, and they are updated even for repeats
      // that are then dropped.
      SetLocks(event.key.keysym.mod);
      // Auto-repeat is Input's business.
      if (event.key.repeat) return;
      VundKey key = OsLinuxKeyForScancode(event.key.keysym.scancode);
      if (key == kKeyNone) return;
      Add(time, key, event.type == SDL_KEYDOWN ? 1.0f : 0.0f);
      return;
    }
    case SDL_MOUSEMOTION:
      SetLocks(mod_state);
      // SDL gives the position inside the window; adding the window's screen position gives the
      // screen point that Add stamps.
      cursor_x_ = static_cast<float>(window_x + event.motion.x);
      cursor_y_ = static_cast<float>(window_y + event.motion.y);
      Add(time, kKeyNone, 0, event.motion.xrel, event.motion.yrel);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      SetLocks(mod_state);
      VundKey key;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: key = kKeyLeftMouseButton; break;
        case SDL_BUTTON_MIDDLE: key = kKeyMiddleMouseButton; break;
        case SDL_BUTTON_RIGHT: key = kKeyRightMouseButton; break;
        // Buttons other than left, middle and right queue nothing.
        default: return;
      }
      Add(time, key, event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f);
      return;
    }
    case SDL_MOUSEWHEEL: {
      SetLocks(mod_state);
      int d = event.wheel.y;
      // A flipped wheel reports the opposite sign; negating it makes d > 0 always mean up.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      if (d == 0) return;  // horizontal only
      // A notch is a press and a release at the same time.
      VundKey key = d > 0 ? kKeyMouseWheelUp : kKeyMouseWheelDown;
      // The press amount is the number of notches: d = -3 queues Down pressed with 3, then
      // released with 0 at the same time.
      Add(time, key, static_cast<float>(d > 0 ? d : -d));
      Add(time, key, 0);
      return;
    }
    case SDL_JOYAXISMOTION: {
      // Events from a joystick without a slot are dropped.
      int slot = joysticks_.SlotOf(event.jaxis.which);
      if (slot >= 0)
        AddJoystickAxis(time, slot, event.jaxis.axis, OsLinuxAxisTo255(event.jaxis.value));
      return;
    }
    case SDL_JOYHATMOTION: {
      int slot = joysticks_.SlotOf(event.jhat.which);
      if (slot >= 0) AddJoystickHat(time, slot, event.jhat.hat, event.jhat.value);
      return;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      int slot = joysticks_.SlotOf(event.jbutton.which);
      if (slot >= 0)
        AddJoystickButton(time, slot, event.jbutton.button,
                          event.type == SDL_JOYBUTTONDOWN);
      return;
    }
    default:
      return;
  }
}

void OsLinuxEventQueue::AddJoystickAxis(int32_t time, int slot, int axis, int v) {
  // Axes past the sixth have no keys and are dropped.
  if (axis < 0 || axis >= kMaxJoystickAxes) return;
  // Only the direction named gets an event; the centre releases both.
  const int positive = 2 * axis, negative = 2 * axis + 1;
  // Worked values: v = 0 presses the negative key fully (1 - 0/128 = 1), and v = 64 presses it
  // with 0.5; v = 127 or 128 is the centre.
  if (v < 127) {
    Add(time, VundKey(negative, slot), 1.0f - v / 128.0f);
  } else if (v < 129) {
    Add(time, VundKey(negative, slot), 0);
    Add(time, VundKey(positive, slot), 0);
  } else {
    // Worked values: v = 255 gives 128/128 = 1, and v = 129 gives 2/128, about 0.016, matching v =
    // 126 on the negative side.
    Add(time, VundKey(positive, slot), (v - 127) / 128.0f);
  }
}

void OsLinuxEventQueue::AddJoystickHat(int32_t time, int slot, int hat, uint8_t value) {
  // Only the first hat has keys; other hats are dropped.
  if (hat != 0) return;
  static const uint8_t kDirections[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN,
                                         SDL_HAT_LEFT};
  // All four directions are queued on every event, each pressed or released. A diagonal such as
  // up-right therefore presses two keys and releases the other two at once.
  for (int i = 0; i < 4; ++i)
    Add(time, VundKey(kFirstHatIndex + i, slot), (value & kDirections[i]) ? 1.0f : 0.0f);
}

void OsLinuxEventQueue::AddJoystickButton(int32_t time, int slot, int button, bool down) {
  // A joystick has keys for 32 buttons; later ones have nowhere to go.
  if (button < 0 || button >= kMaxJoystickButtons) return;
  Add(time, VundKey(kFirstButtonIndex + button, slot), down ? 1.0f : 0.0f);
}

std::vector<Os::KeyEvent> OsLinuxEventQueue::Take(int32_t marker_time) {
  // Time order; equal times keep their arrival order, so a wheel notch's
  // press stays before its release.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Os::KeyEvent& a, const Os::KeyEvent& b) {
                     return a.time < b.time;
                   });
  std::vector<Os::KeyEvent> result;
  // The swap hands out the sorted records and leaves the queue empty for the next pump.
  result.swap(events_);
  // The marker keeps the defaults of press 0, no motion and locks off, but it carries the current
  // cursor position.
  Os::KeyEvent marker;
  marker.key = kKeyNone;
  marker.time = marker_time;
  marker.mouse_x = cursor_x();
  marker.mouse_y = cursor_y();
  result.push_back(marker);
  return result;
}
