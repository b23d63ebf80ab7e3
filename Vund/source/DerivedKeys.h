// Derived keys: named keys (device -3) such as "Shift" or "Gui confirm" that
// are driven by other keys through bindings. Input derives from DerivedKeys,
// so these tables and operations are reached as Input's own statics
// (Input::BindDerivedKey, Input::derived_key_names_, ...).
//
// The evaluation helpers take this frame's key states as callables, since
// the states themselves belong to Input:
//   is_down(const VundKey&) -> bool, press_amount(const VundKey&) -> float.
#pragma once

#include <string>
#include <vector>

#include "Keys.h"

class DerivedKeys {
 public:
  struct DerivedKeyBinding {
    VundKey key;                     // the key that drives the derived key
    std::vector<VundKey> modifiers;  // keys whose state must match down
    std::vector<bool> down;          // one per modifier
  };

  static std::vector<std::string> derived_key_names_;
  static std::vector<std::vector<DerivedKeyBinding>> derived_key_bindings_;

  static VundKey AllocateDerivedKey(const std::string& name);
  static int GetNumDerivedKeys() { return static_cast<int>(derived_key_names_.size()); }

  static void BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                             const std::vector<VundKey>& modifiers, const std::vector<bool>& down);
  static void BindDerivedKey(const VundKey& derived_key, const VundKey& key);
  static void BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                             const VundKey& modifier, bool down);
  static void BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                             const VundKey& modifier1, const VundKey& modifier2, bool down1,
                             bool down2);
  static void UnbindDerivedKey(const VundKey& derived_key);
  // Drops the application's derived keys; the basic ones keep their bindings.
  static void ClearDerivedKeys();

  // Makes and binds the 21 basic derived keys; once per process.
  static void InitDerivedKeys();
  static void ConfigureGuiKeys(bool keyboard, bool mouse, bool joystick);

  // Every modifier's state equals its entry in down (none: always active).
  template <class IsDown>
  static bool IsBindingActive(const DerivedKeyBinding& binding, IsDown is_down) {
    for (size_t i = 0; i < binding.modifiers.size(); i++) {
      if (is_down(binding.modifiers[i]) != binding.down[i]) return false;
    }
    return true;
  }

  // Whether source drives key now: false unless key is down; an any-joystick
  // key is driven by the same index of any joystick, a derived key by the key
  // of one of its active bindings.
  template <class IsDown>
  static bool IsBindingActiveFor(const VundKey& key, const VundKey& source, IsDown is_down) {
    if (!is_down(key)) return false;
    if (key.device == kDeviceAnyJoystick) {
      return source.index == key.index && source.IsJoystickKey();
    }
    if (key.device != kDeviceDerived || key.index < 0 || key.index >= GetNumDerivedKeys()) {
      return false;
    }
    for (const DerivedKeyBinding& b : derived_key_bindings_[key.index]) {
      if (b.key == source && IsBindingActive(b, is_down)) return true;
    }
    return false;
  }

  // A derived key's value: the press amounts of the down keys of its active
  // bindings, summed in binding order; *down tells whether any counted.
  template <class IsDown, class PressAmount>
  static float EvaluateDerivedKey(int index, IsDown is_down, PressAmount press_amount,
                                  bool* down) {
    float amount = 0;
    *down = false;
    for (const DerivedKeyBinding& b : derived_key_bindings_[index]) {
      if (IsBindingActive(b, is_down) && is_down(b.key)) {
        amount += press_amount(b.key);
        *down = true;
      }
    }
    return amount;
  }
};
