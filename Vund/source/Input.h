// Key states and key events. Once per frame Input::Think replays the OS
// layer's time-stamped raw events in fixed 10 ms steps of the event clock
// (auto-repeat, release delays, double presses, mouse motion as keys), keeps
// the derived and any-joystick keys in line with the physical keys, and
// dispatches each event to the window's focused frames, then to every
// KeyListener.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "DerivedKeys.h"
#include "Keys.h"
#include "List.h"

class Input;
class VundWindow;

// The window's Input; defined with the System that owns the window.
Input* input();

struct KeyEvent {
  enum Type { kNone = 0, kRelease = 1, kPress = 2, kRepeatPress = 3, kDoublePress = 4 };

  KeyEvent() {}
  KeyEvent(const std::vector<VundKey>& keys_, Type type_) : keys(keys_), type(type_) {}
  bool HasKey(const VundKey& key) const;

  // The physical key first, then the any-joystick and derived keys it drove.
  std::vector<VundKey> keys;
  Type type = kNone;
};

// Receives every key event after the window has seen it. The listener list
// must not change from inside OnKeyEvent.
class KeyListener {
 public:
  KeyListener() {}
  virtual ~KeyListener();
  virtual void OnKeyEvent(const KeyEvent& event) = 0;
  void BeginKeyListening();
  void StopKeyListening();
  bool IsListening() const { return id_.IsValid(); }

 private:
  friend class Input;
  ListId id_;
};

class Input : public DerivedKeys {
 public:
  struct KeyState {
    float press_amount = 0;
    float frame_press_amount = 0;  // averaged over this frame's milliseconds
    bool is_down = false;
    bool was_down_this_frame = false;
    int32_t frame_ms = 0;
    int32_t double_press_timer = 0;
    bool is_pressed = false;                 // press, double press or repeat
    bool is_pressed_without_repeat = false;  // press or double press
    bool is_released = false;

    KeyEvent::Type SetIsDown(bool down, bool count_press);
    void OnDt(int dt);
    // Start of a frame.
    void Think();
  };

  struct KeyTracker {
    KeyState state;
    float raw_press_amount = 0;
    int32_t release_countdown = 0;
    int32_t release_delay = 0;
    bool no_timed_repeat = false;  // the wheel: a new amount while down repeats
    int32_t repeat_countdown = 0;

    KeyEvent::Type SetPressAmount(float amount);
    KeyEvent::Type OnDt(int dt);
    KeyEvent::Type Clear();
  };

  explicit Input(VundWindow* window);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The key's state in the current frame; null for a joystick not present.
  const KeyState* GetKeyState(const VundKey& key) const;
  // Once per frame, from the window's step; dispatches this frame's events.
  void Think(bool clear_all, int dt);
  // The character the keyboard key types now; 0 for none.
  int GetAsciiValue(const VundKey& key) const;
  // The first key pressed this frame that passes the filters (derived keys
  // never do); None when none does.
  VundKey GetKeyPress(bool mouse_buttons, bool modifiers, bool motion) const;
  // Runs frames until a key passes GetKeyPress; None once the window is gone.
  VundKey WaitForKeyPress(bool mouse_buttons, bool modifiers, bool motion);
  void ShowMouseCursor(bool show);
  // In the drawing area's pixels, as GetMouseX and GetMouseY.
  void SetMousePosition(int x, int y);
  // Whether source drives key in this frame (key must be down).
  bool IsDerivedKeyBindingActive(const VundKey& key, const VundKey& source) const;

  // The pointer in the window's drawing area (VundWindow::GetAreaTop), origin at
  // its top left: where the frames draw, whatever size the player gave.
  int GetMouseX() const { return mouse_x_; }
  int GetMouseY() const { return mouse_y_; }
  int GetJoystickCount() const { return joystick_count_; }
  bool IsNumLock() const { return num_lock_; }
  bool IsCapsLock() const { return caps_lock_; }
  float GetMouseSensitivity() const { return mouse_sensitivity_; }
  void SetMouseSensitivity(float sensitivity) { mouse_sensitivity_ = sensitivity; }
  // Keys down at any time in the last frame.
  const std::vector<VundKey>& GetDownKeys() const { return down_keys_; }
  // Keys of every press, repeat or double press of this frame, in order.
  const std::vector<VundKey>& GetPressedKeys() const { return pressed_keys_; }

 private:
  friend class KeyListener;

  KeyTracker* GetTracker(const VundKey& key);
  KeyState* GetMutableState(const VundKey& key);
  // Whether a raw event's key has a tracker here.
  bool HasTracker(const VundKey& key) const;
  void SetNonDerivedKeyPressAmount(const VundKey& key, float amount);
  // Re-evaluates one any-joystick or derived key; true when it went up.
  bool UpdateDerivedKeyState(const VundKey& key);
  void UpdateDerivedKeyStatesAndProcessEvents(const VundKey& key, KeyEvent::Type type);
  void OnKeyEvent(const KeyEvent& event);
  void StepKeys();
  void UpdateOsCursorVisibility();
  void TakeEventState(int mouse_x, int mouse_y);
  // After a cleared frame: nothing is down, so only empty steps are skipped.
  void CatchUpClock(int32_t now);

  VundWindow* window_;
  int32_t current_time_ = 0;
  bool time_started_ = false;
  int32_t window_x_ = -1, window_y_ = -1;
  bool num_lock_ = false, caps_lock_ = false;
  float mouse_sensitivity_ = 1.0f;
  int32_t mouse_x_ = 0, mouse_y_ = 0;
  int32_t motion_dx_ = 0, motion_dy_ = 0;
  bool cursor_wanted_ = true;
  bool cursor_shown_ = true;
  int32_t joystick_count_ = 0;
  int32_t joystick_countdown_ = 250;
  bool joystick_refresh_wanted_ = true;
  List<KeyListener*> listeners_;
  std::vector<VundKey> down_keys_;
  std::vector<VundKey> pressed_keys_;
  std::array<KeyTracker, kNumKeyboardKeys> keyboard_trackers_;
  std::vector<std::array<KeyTracker, kNumJoystickKeys>> joystick_trackers_;
  std::array<KeyState, kNumJoystickKeys> any_joystick_states_;
  std::vector<KeyState> derived_states_;
};
