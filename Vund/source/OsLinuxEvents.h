// The SDL half of the Linux event pump that needs no display: SDL events
// become raw Os::KeyEvent records, joysticks get their slots, and the queue
// is handed out sorted and closed by the marker. OsLinux.cpp feeds it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "Os.h"

// The framework key at an SDL scancode (a key position); None for a position
// the framework has no key for. The table lives in OsLinuxKeyTable.cpp.
VundKey OsLinuxKeyForScancode(int scancode);

// Joystick slots: a joystick keeps its slot while plugged in; a new one takes
// the lowest free slot. Slots are device numbers of VundKey.
class OsLinuxJoystickSlots {
 public:
  // The slot of the joystick (its existing one, else the lowest free one).
  int Attach(SDL_JoystickID id);
  // Frees the joystick's slot; -1 when it had none, else that slot.
  int Detach(SDL_JoystickID id);
  // -1 when the joystick has no slot.
  int SlotOf(SDL_JoystickID id) const;
  // The joystick in a slot, -1 when the slot is free or out of range.
  SDL_JoystickID IdAt(int slot) const;
  int NumSlots() const { return static_cast<int>(ids_.size()); }
  int NumOccupied() const;

 private:
  std::vector<SDL_JoystickID> ids_;  // -1 = free
};

// SDL's -32768..32767 axis onto the 0..255 scale the joystick rules use.
int OsLinuxAxisTo255(int16_t value);

class OsLinuxEventQueue {
 public:
  // Translates one input event. window_x, window_y: the screen position of the
  // event's window (SDL gives mouse positions inside it); mod_state: SDL's
  // modifier state, for events that carry none. Others are ignored.
  void Translate(const SDL_Event& event, int window_x, int window_y,
                 uint16_t mod_state);

  // Joystick values of a slot, as SDL reports them (value 0..255 for axes).
  void AddJoystickAxis(int32_t time, int slot, int axis, int value255);
  void AddJoystickHat(int32_t time, int slot, int hat, uint8_t sdl_hat);
  void AddJoystickButton(int32_t time, int slot, int button, bool down);

  // The queue sorted by time (arrival order for equal times), closed by the
  // marker at marker_time; the queue is emptied.
  std::vector<Os::KeyEvent> Take(int32_t marker_time);

  OsLinuxJoystickSlots& joysticks() { return joysticks_; }
  const std::vector<Os::KeyEvent>& pending() const { return events_; }
  void SetCursor(float x, float y) { cursor_x_ = x; cursor_y_ = y; }
  int cursor_x() const { return static_cast<int>(cursor_x_); }
  int cursor_y() const { return static_cast<int>(cursor_y_); }

 private:
  void Add(int32_t time, const VundKey& key, float press, int dx = 0, int dy = 0);
  void SetLocks(uint16_t mod_state);

  std::vector<Os::KeyEvent> events_;
  OsLinuxJoystickSlots joysticks_;
  float cursor_x_ = 0, cursor_y_ = 0;  // screen coordinates
  bool num_lock_ = false, caps_lock_ = false;
};
