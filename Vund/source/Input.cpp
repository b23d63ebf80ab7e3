/*
 * Tracks every key and turns raw OS input into key events. Each keyboard key and joystick key has
 * a KeyTracker holding its KeyState plus countdowns for auto-repeat and delayed release.
 * Any-joystick and derived keys keep only a KeyState, recomputed from the physical keys. A
 * physical change goes through SetNonDerivedKeyPressAmount, then
 * UpdateDerivedKeyStatesAndProcessEvents, which re-evaluates the dependent keys and dispatches one
 * release event and one press event. StepKeys advances every tracker by 10 ms. Think resets the
 * frame flags, replays the OS events between those steps and then rebuilds the list of keys that
 * were down.
 */
#include "Input.h"

#include <algorithm>

#include "Base.h"
#include "Os.h"
#include "System.h"
#include "VundWindow.h"

namespace {

const int kRepeatDelay = 500;     // first auto-repeat after the press
const int kRepeatInterval = 60;   // then one every 60 ms
const int kDoublePressTime = 200;
// StepKeys runs once for each multiple of this value on the event clock, so the delays above are
// counted in whole steps.
const int kStep = 10;             // keys advance in steps of 10 ms

}  // namespace

// ---- KeyEvent and KeyListener ----

bool KeyEvent::HasKey(const VundKey& key) const {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

KeyListener::~KeyListener() { StopKeyListening(); }

void KeyListener::BeginKeyListening() {
  if (id_.IsValid()) return;
  // Returns early when already listening, so a listener is never in the list twice.
  id_ = ListId(input()->listeners_.push_back(this));
}

void KeyListener::StopKeyListening() {
  if (!id_.IsValid()) return;
  input()->listeners_.erase(id_);
  id_ = ListId();
}

// ---- KeyState and KeyTracker ----

KeyEvent::Type Input::KeyState::SetIsDown(bool down, bool count_press) {
  // An unchanged state gives kNone, so repeated amounts while held fire nothing;
  // was_down_this_frame stays set even if the key goes up later in the frame.
  if (down == is_down) return KeyEvent::kNone;
  is_down = down;
  was_down_this_frame |= down;
  if (!down) {
    is_released = true;
    return KeyEvent::kRelease;
  }
  // Derived and any-joystick keys pass false: they go down without press flags, which add_driven
  // in UpdateDerivedKeyStatesAndProcessEvents sets instead.
  if (!count_press) return KeyEvent::kNone;
  is_pressed = true;
  is_pressed_without_repeat = true;
  // Double press: the first press sets the timer to 200 and OnDt counts it down. Example: press at
  // 0 and a second press at 120 finds 80 left and gives kDoublePress; the timer is then zeroed, so
  // a third press is a plain kPress.
  if (double_press_timer < 1) {
    double_press_timer = kDoublePressTime;
    return KeyEvent::kPress;
  }
  double_press_timer = 0;
  return KeyEvent::kDoublePress;
}

void Input::KeyState::OnDt(int dt) {
  // Time-weighted average over the frame. Example: 20 ms at amount 1, then a 10 ms step at 0,
  // gives (20*1 + 10*0)/30 = 0.667; on the first step after Think, frame_ms is 0 and the result is
  // press_amount.
  frame_press_amount = (float(frame_ms) * frame_press_amount + float(dt) * press_amount) /
                       float(frame_ms + dt);
  frame_ms += dt;
  if (double_press_timer > 0) double_press_timer -= dt;
}

void Input::KeyState::Think() {
  frame_press_amount = press_amount;
  frame_ms = 0;
  was_down_this_frame = is_down;
  is_pressed = is_pressed_without_repeat = is_released = false;
}

KeyEvent::Type Input::KeyTracker::SetPressAmount(float amount) {
  raw_press_amount = amount;
  // Any positive amount restarts the release countdown; a key going down arms the first
  // auto-repeat at 500 ms.
  if (amount > 0) {
    state.press_amount = amount;
    release_countdown = release_delay;
    if (state.is_down) return no_timed_repeat ? KeyEvent::kRepeatPress : KeyEvent::kNone;
    repeat_countdown = kRepeatDelay;
    return state.SetIsDown(true, true);
  }
  // With a release delay, a zero amount leaves the key down; OnDt counts release_countdown down
  // while raw_press_amount stays 0.
  if (!state.is_down) return KeyEvent::kNone;
  if (release_delay == 0) {
    state.press_amount = 0;
    return state.SetIsDown(false, true);
  }
  // Held down through the release delay; the wheel keeps its amount meanwhile.
  if (!no_timed_repeat) state.press_amount = 0;
  return KeyEvent::kNone;
}

KeyEvent::Type Input::KeyTracker::OnDt(int dt) {
  if (dt == 0) return KeyEvent::kNone;
  state.OnDt(dt);
  if (!state.is_down) return KeyEvent::kNone;
  // Example: a mouse-motion key with a 100 ms delay stays down for 10 steps after motion stops,
  // then releases.
  if (raw_press_amount == 0) {
    release_countdown -= dt;
    if (release_countdown <= 0) {
      state.press_amount = 0;
      return state.SetIsDown(false, true);
    }
  }
  if (no_timed_repeat) return KeyEvent::kNone;
  // Subtracting from the countdown and adding the interval keeps any overshoot. From 500, the
  // first repeat comes after 50 steps, then one every 6 steps.
  repeat_countdown -= dt;
  if (repeat_countdown > 0) return KeyEvent::kNone;
  state.is_pressed = true;
  repeat_countdown += kRepeatInterval;
  return KeyEvent::kRepeatPress;
}

// Counted as a real release, so a key held while clearing still sends its release event.
KeyEvent::Type Input::KeyTracker::Clear() {
  state.press_amount = 0;
  return state.SetIsDown(false, true);
}

// ---- Input ----

Input::Input(VundWindow* window) : window_(window) {
  // Mouse-motion keys release 100 ms after motion stops; the wheel releases after 150 ms and
  // repeats once for each new amount instead of on a timer.
  for (int i = kKeyMouseUp.index; i <= kKeyMouseLeft.index; i++)
    keyboard_trackers_[i].release_delay = 100;
  for (const VundKey& wheel : {kKeyMouseWheelUp, kKeyMouseWheelDown}) {
    keyboard_trackers_[wheel.index].release_delay = 150;
    keyboard_trackers_[wheel.index].no_timed_repeat = true;
  }
}

// Listeners still listening outlive this Input: they forget their place, so
// they can be deleted afterwards and listen again to the next Input.
Input::~Input() {
  // Clears each listener's id so its destructor's StopKeyListening does nothing once this Input is
  // gone.
  for (ListId id = listeners_.begin(); id.IsValid(); id = listeners_.next(id))
    listeners_[id]->id_ = ListId();
}

const Input::KeyState* Input::GetKeyState(const VundKey& key) const {
  if (key.device == kDeviceKeyboard) {
    ASSERT(key.index >= 0 && key.index < kNumKeyboardKeys);
    return &keyboard_trackers_[key.index].state;
  }
  if (key.device == kDeviceAnyJoystick) {
    ASSERT(key.index >= 0 && key.index < kNumJoystickKeys);
    return &any_joystick_states_[key.index];
  }
  if (key.device == kDeviceDerived) {
    ASSERT(key.index >= 0 && key.index < GetNumDerivedKeys());
    // Keys allocated since the last frame have no state yet: they are up.
    if (key.index >= int(derived_states_.size())) {
      // A single shared, default-constructed state that is always up.
      static const KeyState kUp;
      return &kUp;
    }
    return &derived_states_[key.index];
  }
  ASSERT(key.device >= 0 && key.index >= 0 && key.index < kNumJoystickKeys);
  // Both the polled count and the tracker array are checked, so a joystick counted but without
  // trackers yet reads as absent.
  if (key.device >= joystick_count_ || key.device >= int(joystick_trackers_.size()))
    return nullptr;
  return &joystick_trackers_[key.device][key.index].state;
}

// Does no bounds checks; callers pass keys that GetKeyState or HasTracker accepts.
Input::KeyState* Input::GetMutableState(const VundKey& key) {
  if (key.device == kDeviceAnyJoystick) return &any_joystick_states_[key.index];
  if (key.device == kDeviceDerived) return &derived_states_[key.index];
  return &GetTracker(key)->state;
}

Input::KeyTracker* Input::GetTracker(const VundKey& key) {
  if (key.device == kDeviceKeyboard) return &keyboard_trackers_[key.index];
  return &joystick_trackers_[key.device][key.index];
}

bool Input::HasTracker(const VundKey& key) const {
  if (key.device == kDeviceKeyboard) return key.index >= 0 && key.index < kNumKeyboardKeys;
  return key.device >= 0 && key.device < int(joystick_trackers_.size()) && key.index >= 0 &&
         key.index < kNumJoystickKeys;
}

bool Input::IsDerivedKeyBindingActive(const VundKey& key, const VundKey& source) const {
  auto is_down = [this](const VundKey& k) {
    const KeyState* s = GetKeyState(k);
    return s != nullptr && s->is_down;
  };
  return IsBindingActiveFor(key, source, is_down);
}

bool Input::UpdateDerivedKeyState(const VundKey& key) {
  float amount = 0;
  bool down = false;
  if (key.device == kDeviceAnyJoystick) {
    // Sums the same key index across all joysticks; the any-joystick key is down when the sum is
    // positive.
    for (auto& trackers : joystick_trackers_) amount += trackers[key.index].state.press_amount;
    down = amount > 0;
  } else {
    auto is_down = [this](const VundKey& k) {
      const KeyState* s = GetKeyState(k);
      return s != nullptr && s->is_down;
    };
    auto press_amount = [this](const VundKey& k) {
      const KeyState* s = GetKeyState(k);
      return s != nullptr ? s->press_amount : 0.0f;
    };
    amount = EvaluateDerivedKey(key.index, is_down, press_amount, &down);
  }
  KeyState* state = GetMutableState(key);
  state->press_amount = amount;
  // Passes count_press false, so only a release is reported; presses of these keys come from
  // add_driven.
  return state->SetIsDown(down, false) == KeyEvent::kRelease;
}

void Input::UpdateDerivedKeyStatesAndProcessEvents(const VundKey& key, KeyEvent::Type type) {
  std::vector<VundKey> released;
  // All releases caused by this change go out as one event, led by the physical key when it was
  // the one released.
  if (type == KeyEvent::kRelease) released.push_back(key);
  if (key.device >= 0) {
    VundKey any(key.index, kDeviceAnyJoystick);
    if (UpdateDerivedKeyState(any)) released.push_back(any);
  }
  for (int i = 0; i < int(derived_states_.size()); i++) {
    VundKey derived(i, kDeviceDerived);
    if (UpdateDerivedKeyState(derived)) released.push_back(derived);
  }
  if (!released.empty()) OnKeyEvent(KeyEvent(released, KeyEvent::kRelease));

  // kNone and kRelease sort below kPress, so only presses, repeats and double presses go on to the
  // press event.
  if (type < KeyEvent::kPress) return;
  std::vector<VundKey> pressed{key};
  // Repeats set is_pressed only; is_pressed_without_repeat marks presses and double presses.
  bool counted = type == KeyEvent::kPress || type == KeyEvent::kDoublePress;
  // A candidate joins when any key already in the list drives it. A derived key can therefore be
  // driven through an any-joystick key, or a derived key added before it, and a key already listed
  // is skipped.
  auto add_driven = [&](const VundKey& candidate) {
    for (size_t k = 0; k < pressed.size(); k++) {
      if (pressed[k] == candidate) return;
      if (IsDerivedKeyBindingActive(candidate, pressed[k])) {
        pressed.push_back(candidate);
        KeyState* state = GetMutableState(candidate);
        state->is_pressed = true;
        if (counted) state->is_pressed_without_repeat = true;
        return;
      }
    }
  };
  for (int i = 0; i < kNumJoystickKeys; i++) add_driven(VundKey(i, kDeviceAnyJoystick));
  for (int i = 0; i < int(derived_states_.size()); i++) add_driven(VundKey(i, kDeviceDerived));
  OnKeyEvent(KeyEvent(pressed, type));
}

void Input::SetNonDerivedKeyPressAmount(const VundKey& key, float amount) {
  // Joystick axes get a dead zone: 0.2 maps to 0, 0.6 to 0.5 and 1 to 1, and anything below 0.2 is
  // clamped to 0 on the next line.
  if (key.IsJoystickAxis()) amount = (amount - 0.2f) / 0.8f;
  amount = std::max(amount, 0.0f);
  KeyTracker* tracker = GetTracker(key);
  float before = tracker->state.press_amount;
  KeyEvent::Type type = tracker->SetPressAmount(amount);
  // Dependent keys are also re-evaluated when only the amount changed, so analog derived amounts
  // follow the input without an event.
  if (type != KeyEvent::kNone || tracker->state.press_amount != before)
    UpdateDerivedKeyStatesAndProcessEvents(key, type);
}

void Input::OnKeyEvent(const KeyEvent& event) {
  // Presses, repeats and double presses are recorded for GetPressedKeys; the window sees the event
  // before the listeners.
  if (event.type >= KeyEvent::kPress)
    pressed_keys_.insert(pressed_keys_.end(), event.keys.begin(), event.keys.end());
  window_->OnKeyEvent(event);
  for (ListId id = listeners_.begin(); id.IsValid(); id = listeners_.next(id))
    listeners_[id]->OnKeyEvent(event);
}

void Input::StepKeys() {
  for (KeyState& s : derived_states_) s.OnDt(kStep);
  for (KeyState& s : any_joystick_states_) s.OnDt(kStep);
  for (int i = 0; i < kNumKeyboardKeys; i++) {
    KeyEvent::Type type = keyboard_trackers_[i].OnDt(kStep);
    if (type != KeyEvent::kNone) UpdateDerivedKeyStatesAndProcessEvents(VundKey(i, kDeviceKeyboard), type);
  }
  for (int j = 0; j < int(joystick_trackers_.size()); j++) {
    for (int i = 0; i < kNumJoystickKeys; i++) {
      KeyEvent::Type type = joystick_trackers_[j][i].OnDt(kStep);
      if (type != KeyEvent::kNone) UpdateDerivedKeyStatesAndProcessEvents(VundKey(i, j), type);
    }
  }
  // Motion gathered since the last step becomes amounts for four direction keys. Example: dx=5 at
  // sensitivity 1 gives Right 1.5 and Left -1.5, which is clamped to 0.
  float f = 3 * mouse_sensitivity_ / 10;
  int dx = motion_dx_, dy = motion_dy_;
  motion_dx_ = motion_dy_ = 0;
  SetNonDerivedKeyPressAmount(kKeyMouseUp, float(-dy) * f);
  SetNonDerivedKeyPressAmount(kKeyMouseRight, float(dx) * f);
  SetNonDerivedKeyPressAmount(kKeyMouseDown, float(dy) * f);
  SetNonDerivedKeyPressAmount(kKeyMouseLeft, float(-dx) * f);
  // Sends an empty kNone event once per step; its type keeps it out of pressed_keys_.
  OnKeyEvent(KeyEvent());
}

void Input::TakeEventState(int mouse_x, int mouse_y) {
  // Converts screen coordinates to the drawing area; SetMousePosition does the reverse.
  mouse_x_ = mouse_x - window_x_;
  mouse_y_ = mouse_y - window_y_ - window_->GetAreaTop();
}

void Input::Think(bool clear_all, int dt) {
  OsWindowData* os = window_->GetOsData();
  // Brings derived_states_ to the current number of derived keys, then releases any derived key
  // whose bindings no longer hold.
  derived_states_.resize(GetNumDerivedKeys());
  for (int i = 0; i < int(derived_states_.size()); i++) {
    VundKey derived(i, kDeviceDerived);
    if (UpdateDerivedKeyState(derived)) OnKeyEvent(KeyEvent({derived}, KeyEvent::kRelease));
  }
  UpdateOsCursorVisibility();

  // The countdown starts at 250, so the first Think may poll. A change in joystick count rebuilds
  // all joystick trackers and forces a clear.
  if (joystick_countdown_ <= 249) {
    joystick_countdown_ += dt;
  } else if (joystick_refresh_wanted_) {
    Os::RefreshJoysticks(os);
    int count = Os::GetNumJoysticks(os);
    if (count != joystick_count_) {
      joystick_count_ = count;
      joystick_trackers_.assign(count, std::array<KeyTracker, kNumJoystickKeys>());
      clear_all = true;
    }
    joystick_countdown_ = 0;
    joystick_refresh_wanted_ = false;
  }

  std::vector<Os::KeyEvent> events = Os::GetInputEvents(os);
  Os::GetWindowPosition(os, &window_x_, &window_y_);
  int n = int(events.size());
  ASSERT(n > 0);
  // The closing marker says the locks are off whatever they are: the lock
  // state comes from the real events only, and carries over when there are none.
  const int marker = n - 1;

  if (clear_all) {
    // The loop body runs at most once, for the last real event; with only the marker, the previous
    // lock state is kept.
    for (int i = marker - 1; i >= 0; i--) {
      num_lock_ = events[i].num_lock;
      caps_lock_ = events[i].caps_lock;
      break;
    }
    TakeEventState(events[marker].mouse_x, events[marker].mouse_y);
    for (int i = 0; i < kNumKeyboardKeys; i++) {
      if (keyboard_trackers_[i].Clear() == KeyEvent::kRelease)
        UpdateDerivedKeyStatesAndProcessEvents(VundKey(i, kDeviceKeyboard), KeyEvent::kRelease);
    }
    for (int j = 0; j < int(joystick_trackers_.size()); j++) {
      for (int i = 0; i < kNumJoystickKeys; i++) {
        if (joystick_trackers_[j][i].Clear() == KeyEvent::kRelease)
          UpdateDerivedKeyStatesAndProcessEvents(VundKey(i, j), KeyEvent::kRelease);
      }
    }
  }

  // The frame flags are reset after the clear, so releases from clearing are dispatched but do not
  // show as is_released in this frame.
  down_keys_.clear();
  pressed_keys_.clear();
  for (KeyState& s : derived_states_) s.Think();
  for (KeyState& s : any_joystick_states_) s.Think();
  for (KeyTracker& t : keyboard_trackers_) t.state.Think();
  for (auto& trackers : joystick_trackers_)
    for (KeyTracker& t : trackers) t.state.Think();

  if (clear_all) {
    // A cleared frame replays no events; the clock jumps to the marker's time instead.
    CatchUpClock(events[marker].time);
  } else {
    for (int i = 0; i < n; i++) {
      const Os::KeyEvent& e = events[i];
      if (!time_started_) {
        time_started_ = true;
        current_time_ = e.time;
      }
      // The previous time is read before current_time_ moves forward, which it only ever does.
      int32_t previous = i == 0 ? current_time_ : events[i - 1].time;
      if (e.time >= current_time_) current_time_ = e.time;
      // Steps fall on each multiple of 10 from the previous time up to, but not including, this
      // event. Example: previous 23 and event 57 give steps at 30, 40 and 50; a following event at
      // 57 starts again at 60.
      for (int32_t t = (previous + 9) / 10 * 10; t < e.time; t += kStep) StepKeys();
      if (i != marker) {
        num_lock_ = e.num_lock;
        caps_lock_ = e.caps_lock;
      }
      TakeEventState(e.mouse_x, e.mouse_y);
      // Events without a key carry only motion, which builds up until the next StepKeys turns it
      // into key amounts.
      if (e.key == kKeyNone) {
        motion_dx_ += e.dx;
        motion_dy_ += e.dy;
        continue;
      }
      ASSERT(!e.key.IsDerivedKey());
      // Keys without a tracker (Any, a joystick plugged in after the count
      // was read, a button past the joystick's keys) are dropped.
      if (!HasTracker(e.key)) continue;
      SetNonDerivedKeyPressAmount(e.key, e.press_amount);
    }
  }

  // Built after the replay, in this order: derived, any-joystick, keyboard, then each joystick's
  // keys.
  for (int i = 0; i < int(derived_states_.size()); i++)
    if (derived_states_[i].was_down_this_frame) down_keys_.push_back(VundKey(i, kDeviceDerived));
  for (int i = 0; i < kNumJoystickKeys; i++)
    if (any_joystick_states_[i].was_down_this_frame) down_keys_.push_back(VundKey(i, kDeviceAnyJoystick));
  for (int i = 0; i < kNumKeyboardKeys; i++)
    if (keyboard_trackers_[i].state.was_down_this_frame) down_keys_.push_back(VundKey(i, kDeviceKeyboard));
  for (int j = 0; j < int(joystick_trackers_.size()); j++)
    for (int i = 0; i < kNumJoystickKeys; i++)
      if (joystick_trackers_[j][i].state.was_down_this_frame) down_keys_.push_back(VundKey(i, j));
}

void Input::CatchUpClock(int32_t now) {
  // Ages the double-press timers by the skipped time without stepping, clamped at 0. Example: 150
  // left and 400 skipped gives 0.
  if (!time_started_ || now <= current_time_) return;
  int32_t skipped = now - current_time_;
  auto age = [skipped](KeyState& s) {
    if (s.double_press_timer > 0) s.double_press_timer = std::max(0, s.double_press_timer - skipped);
  };
  for (KeyState& s : derived_states_) age(s);
  for (KeyState& s : any_joystick_states_) age(s);
  for (KeyTracker& t : keyboard_trackers_) age(t.state);
  for (auto& trackers : joystick_trackers_)
    for (KeyTracker& t : trackers) age(t.state);
  current_time_ = now;
}

int Input::GetAsciiValue(const VundKey& key) const {
  TypingState typing;
  typing.shift = GetKeyState(kKeyEitherShift)->is_down;
  typing.control = GetKeyState(kKeyEitherControl)->is_down;
  typing.alt = GetKeyState(kKeyEitherAlt)->is_down;
  typing.num_lock = num_lock_;
  typing.caps_lock = caps_lock_;
  return GetTypedCharacter(key, typing);
}

// Returns the first match in press order. Mouse-motion keys are not filtered as mouse buttons;
// they fall under the motion filter.
VundKey Input::GetKeyPress(bool mouse_buttons, bool modifiers, bool motion) const {
  for (const VundKey& key : pressed_keys_) {
    if (key.IsDerivedKey()) continue;
    if (key.IsMouseKey() && !key.IsMouseMotion() && !mouse_buttons) continue;
    if (key.IsModifierKey() && !modifiers) continue;
    if (key.IsMotionKey() && !motion) continue;
    return key;
  }
  return kKeyNone;
}

VundKey Input::WaitForKeyPress(bool mouse_buttons, bool modifiers, bool motion) {
  // A frame is run first, replacing this frame's press list, before frames run until a key passes
  // the filters.
  system()->Think();
  VundKey key = kKeyNone;
  system()->RunFramesUntil([&] {
    key = GetKeyPress(mouse_buttons, modifiers, motion);
    return key != kKeyNone;
  });
  return key;
}

void Input::ShowMouseCursor(bool show) {
  cursor_wanted_ = show;
  UpdateOsCursorVisibility();
}

void Input::SetMousePosition(int x, int y) {
  Os::SetMousePosition(x + window_x_, y + window_y_ + window_->GetAreaTop());
}

void Input::UpdateOsCursorVisibility() {
  bool shown = true;
  OsWindowData* os = window_->GetOsData();
  // The window read the OS focus state this frame; asking again here would
  // swallow a focus change before the window sees it.
  if (!cursor_wanted_ && os != nullptr && window_->IsInFocus()) {
    int w = 0, h = 0;
    Os::GetWindowSize(os, &w, &h);
    const int y = mouse_y_ + window_->GetAreaTop();  // in the OS window's rows
    if (mouse_x_ >= 0 && mouse_x_ < w && y >= 0 && y < h) shown = false;
  }
  // The OS is called only when the wanted visibility changes.
  if (shown != cursor_shown_) {
    cursor_shown_ = shown;
    Os::ShowMouseCursor(shown);
  }
}
