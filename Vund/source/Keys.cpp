#include "Keys.h"

#include "Base.h"
#include "DerivedKeys.h"
#include "KeyTables.h"

std::string VundKey::GetName() const {
  if (device == kDeviceKeyboard) {
    // Indexes outside the table (and keys it leaves unnamed) have no name.
    if (index < -2 || index >= kNumKeyboardKeys) return "";
    const char* name = kKeyNames[index + 2];
    return name ? name : "";
  }
  if (device == kDeviceDerived) {
    if (index < 0 || index >= DerivedKeys::GetNumDerivedKeys()) return "";
    return DerivedKeys::derived_key_names_[index];
  }
  std::string prefix =
      device == kDeviceAnyJoystick ? std::string("Joystick ") : Format("Joystick #%d ", device + 1);
  // The first axis pair reads as directions: axis 0 positive is right, axis 1 positive is up.
  switch (index) {
    case 2: return prefix + "up";
    case 0: return prefix + "right";
    case 3: return prefix + "down";
    case 1: return prefix + "left";
  }
  if (IsJoystickAxis()) {
    return prefix + Format("axis #%d %c", GetJoystickAxisNumber() + 1, IsJoystickAxisPos() ? '+' : '-');
  }
  if (IsJoystickHat()) {
    static const char* const kDirections[4] = {"up", "right", "down", "left"};
    return prefix + Format("hat #%d %s", GetJoystickHatNumber() + 1, kDirections[index % 4]);
  }
  if (IsJoystickButton()) return prefix + Format("button #%d", GetJoystickButtonNumber() + 1);
  ASSERT(false);
  return "";
}

int GetTypedCharacter(const VundKey& key, const TypingState& state) {
  // Negative indexes other than None and Any would read before the tables.
  if (!key.IsKeyboardKey() || key.index < 0) return 0;
  if (state.alt || state.control) return 0;
  if (key.index >= kKeyPad0.index && key.index <= kKeyPad9.index) {
    return state.num_lock ? '0' + (key.index - kKeyPad0.index) : 0;
  }
  bool shift = state.shift;
  if (key.index >= 'a' && key.index <= 'z' && state.caps_lock) shift = !shift;
  return shift ? kKeyShiftedChars[key.index] : kKeyPlainChars[key.index];
}
