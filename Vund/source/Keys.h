// The key space: every input source (keyboard, mouse, joysticks and keys
// computed from other keys) is one small value, VundKey.
#pragma once

#include <cstdint>
#include <string>

const int kNumKeyboardKeys = 314;  // indexes 0 to 313 of device -1
const int kNumJoystickKeys = 60;   // 12 axis directions, 16 hat directions, 32 buttons

const int16_t kDeviceKeyboard = -1;     // keyboard and mouse
const int16_t kDeviceAnyJoystick = -2;  // the same joystick key on any joystick
const int16_t kDeviceDerived = -3;      // named keys bound to other keys

struct VundKey {
  int16_t index;
  int16_t device;

  constexpr VundKey() : index(-2), device(kDeviceKeyboard) {}  // None
  constexpr VundKey(int index_, int device_)
      : index(static_cast<int16_t>(index_)), device(static_cast<int16_t>(device_)) {}

  constexpr bool operator==(const VundKey& o) const {
    return index == o.index && device == o.device;
  }
  constexpr bool operator!=(const VundKey& o) const { return !(*this == o); }

  // Any-joystick keys count as derived: both are computed from other keys.
  bool IsDerivedKey() const {
    return device == kDeviceDerived || device == kDeviceAnyJoystick;
  }
  bool IsKeyboardKey() const {
    return device == kDeviceKeyboard && index <= 299 && index != -2 && index != -1;
  }
  bool IsMouseKey() const { return device == kDeviceKeyboard && index >= 300; }
  // Holds for every device but the keyboard's, derived keys included.
  bool IsJoystickKey() const { return device != kDeviceKeyboard; }
  bool IsMouseMotion() const {
    return device == kDeviceKeyboard && index >= 300 && index <= 305;
  }

  bool IsJoystickAxis() const { return IsJoystickKey() && index >= 0 && index < 12; }
  bool IsJoystickAxisPos() const { return IsJoystickAxis() && index % 2 == 0; }
  bool IsJoystickAxisNeg() const { return IsJoystickAxis() && index % 2 == 1; }
  bool IsJoystickHat() const { return IsJoystickKey() && index >= 12 && index <= 27; }
  bool IsJoystickHatUp() const { return IsJoystickHat() && index % 4 == 0; }
  bool IsJoystickHatRight() const { return IsJoystickHat() && index % 4 == 1; }
  bool IsJoystickHatDown() const { return IsJoystickHat() && index % 4 == 2; }
  bool IsJoystickHatLeft() const { return IsJoystickHat() && index % 4 == 3; }
  bool IsJoystickButton() const { return IsJoystickKey() && index >= 28 && index <= 59; }
  bool IsMotionKey() const { return IsMouseMotion() || IsJoystickAxis() || IsJoystickHat(); }
  // Shift, control and alt (either side, or their derived keys); not gui.
  bool IsModifierKey() const {
    return (device == kDeviceKeyboard && index >= 155 && index <= 160) ||
           (device == kDeviceDerived && index >= 0 && index <= 2);
  }

  // Keys whose state Input tracks: all but Pause, None and Any.
  bool IsTrackable() const {
    return !(device == kDeviceKeyboard && (index == 154 || index == -2 || index == -1));
  }

  int GetJoystickAxisNumber() const { return index / 2; }
  int GetJoystickHatNumber() const { return (index - 12) / 4; }
  int GetJoystickButtonNumber() const { return index - 28; }

  // Keyboard and mouse keys without a table name give an empty string.
  std::string GetName() const;
};

// What decides the character a key types.
struct TypingState {
  bool shift = false;    // derived Shift down
  bool control = false;  // derived Control down
  bool alt = false;      // derived Alt down
  bool num_lock = false;
  bool caps_lock = false;
};

// The character a keyboard key types (0 for none); Input::GetAsciiValue
// feeds it this frame's states.
int GetTypedCharacter(const VundKey& key, const TypingState& state);

// ---- Named keys ----

constexpr VundKey kKeyNone(-2, -1);
constexpr VundKey kKeyAny(-1, -1);
constexpr VundKey kKeyBackspace(8, -1);
constexpr VundKey kKeyTab(9, -1);
constexpr VundKey kKeyEnter(13, -1);
constexpr VundKey kKeyReturn(13, -1);  // alias of Enter
constexpr VundKey kKeyEscape(27, -1);

constexpr VundKey kKeyF1(129, -1);
constexpr VundKey kKeyF2(130, -1);
constexpr VundKey kKeyF3(131, -1);
constexpr VundKey kKeyF4(132, -1);
constexpr VundKey kKeyF5(133, -1);
constexpr VundKey kKeyF6(134, -1);
constexpr VundKey kKeyF7(135, -1);
constexpr VundKey kKeyF8(136, -1);
constexpr VundKey kKeyF9(137, -1);
constexpr VundKey kKeyF10(138, -1);
constexpr VundKey kKeyF11(139, -1);
constexpr VundKey kKeyF12(140, -1);

constexpr VundKey kKeyCapsLock(150, -1);
constexpr VundKey kKeyNumLock(151, -1);
constexpr VundKey kKeyScrollLock(152, -1);
constexpr VundKey kKeyPrintScreen(153, -1);
constexpr VundKey kKeyPause(154, -1);

constexpr VundKey kKeyLeftShift(155, -1);
constexpr VundKey kKeyRightShift(156, -1);
constexpr VundKey kKeyLeftControl(157, -1);
constexpr VundKey kKeyRightControl(158, -1);
constexpr VundKey kKeyLeftAlt(159, -1);
constexpr VundKey kKeyRightAlt(160, -1);
constexpr VundKey kKeyLeftGui(161, -1);
constexpr VundKey kKeyRightGui(162, -1);

constexpr VundKey kKeyRight(166, -1);
constexpr VundKey kKeyLeft(167, -1);
constexpr VundKey kKeyUp(168, -1);
constexpr VundKey kKeyDown(169, -1);

constexpr VundKey kKeyPadDivide(170, -1);
constexpr VundKey kKeyPadMultiply(171, -1);
constexpr VundKey kKeyPadMinus(172, -1);
constexpr VundKey kKeyPadPlus(173, -1);
constexpr VundKey kKeyPadEnter(174, -1);
constexpr VundKey kKeyPadPeriod(175, -1);
constexpr VundKey kKeyPadEquals(176, -1);
constexpr VundKey kKeyPad0(177, -1);
constexpr VundKey kKeyPad1(178, -1);
constexpr VundKey kKeyPad2(179, -1);
constexpr VundKey kKeyPad3(180, -1);
constexpr VundKey kKeyPad4(181, -1);
constexpr VundKey kKeyPad5(182, -1);
constexpr VundKey kKeyPad6(183, -1);
constexpr VundKey kKeyPad7(184, -1);
constexpr VundKey kKeyPad8(185, -1);
constexpr VundKey kKeyPad9(186, -1);

constexpr VundKey kKeyDelete(190, -1);
constexpr VundKey kKeyHome(191, -1);
constexpr VundKey kKeyInsert(192, -1);
constexpr VundKey kKeyEnd(193, -1);
constexpr VundKey kKeyPageUp(194, -1);
constexpr VundKey kKeyPageDown(195, -1);

constexpr VundKey kKeyMouseUp(300, -1);
constexpr VundKey kKeyMouseRight(301, -1);
constexpr VundKey kKeyMouseDown(302, -1);
constexpr VundKey kKeyMouseLeft(303, -1);
constexpr VundKey kKeyMouseWheelUp(304, -1);
constexpr VundKey kKeyMouseWheelDown(305, -1);
constexpr VundKey kKeyLeftMouseButton(306, -1);
constexpr VundKey kKeyRightMouseButton(307, -1);
constexpr VundKey kKeyMiddleMouseButton(308, -1);

// The basic derived keys, in the order Input::InitDerivedKeys allocates them.
const int kNumFixedDerivedKeys = 3;
const int kNumBasicDerivedKeys = 21;

constexpr VundKey kKeyEitherShift(0, kDeviceDerived);
constexpr VundKey kKeyEitherControl(1, kDeviceDerived);
constexpr VundKey kKeyEitherAlt(2, kDeviceDerived);
constexpr VundKey kGuiKeyPageUp(3, kDeviceDerived);
constexpr VundKey kGuiKeyPageRight(4, kDeviceDerived);
constexpr VundKey kGuiKeyPageDown(5, kDeviceDerived);
constexpr VundKey kGuiKeyPageLeft(6, kDeviceDerived);
constexpr VundKey kGuiKeyScrollUp(7, kDeviceDerived);
constexpr VundKey kGuiKeyScrollRight(8, kDeviceDerived);
constexpr VundKey kGuiKeyScrollDown(9, kDeviceDerived);
constexpr VundKey kGuiKeyScrollLeft(10, kDeviceDerived);
constexpr VundKey kGuiKeyUp(11, kDeviceDerived);
constexpr VundKey kGuiKeyRight(12, kDeviceDerived);
constexpr VundKey kGuiKeyDown(13, kDeviceDerived);
constexpr VundKey kGuiKeyLeft(14, kDeviceDerived);
constexpr VundKey kGuiKeyConfirm(15, kDeviceDerived);
constexpr VundKey kGuiKeyCancel(16, kDeviceDerived);
constexpr VundKey kGuiKeyPrimaryClick(17, kDeviceDerived);
constexpr VundKey kGuiKeySecondaryClick(18, kDeviceDerived);
constexpr VundKey kGuiKeySelectNext(19, kDeviceDerived);
constexpr VundKey kGuiKeySelectPrev(20, kDeviceDerived);
