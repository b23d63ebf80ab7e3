/*
 * Answers script key polls from the input system's key state and hands key events to the script's
 * UI_Key.
 */
#include "keybridge.h"

#include "Vund/source/System.h"
#include "script_call.h"

bool WasKeyPressedAdapter(const std::string& id) {
  const Input::KeyState* state = input()->GetKeyState(adapt(id));
  // A key with no state counts as not pressed.
  return state != nullptr && state->is_pressed_without_repeat;
}

bool IsKeyDownFrameAdapter(const std::string& id) {
  const Input::KeyState* state = input()->GetKeyState(adapt(id));
  return state != nullptr && state->was_down_this_frame;
}

void KeyList::OnKeyEvent(const KeyEvent& event) {
  VundKey key = event.keys.empty() ? kKeyNone : event.keys[0];
  std::string name = script_key_name(key);
  int typed = input()->GetAsciiValue(key);
  std::string character = typed != 0 ? std::string(1, char(typed)) : std::string();
  // A key with neither a name nor a typed character never reaches the script.
  if (name.empty() && character.empty()) return;
  script_key(name, character, key_event_type_name(event.type));
}
