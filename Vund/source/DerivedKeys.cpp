/*
 * Keeps the derived-key tables: names and binding lists in parallel vectors, indexed by a derived
 * key's index. InitDerivedKeys fills the first kNumBasicDerivedKeys entries, and
 * AllocateDerivedKey appends application keys after them. InitDerivedKeys checks that each
 * allocation yields its expected constant, so it needs empty tables. BindDerivedKey and
 * UnbindDerivedKey refuse indexes below kNumFixedDerivedKeys, so Shift, Control and Alt are bound
 * only in InitDerivedKeys. ConfigureGuiKeys rebinds the GUI keys from fixed keyboard, mouse and
 * joystick tables.
 */
#include "DerivedKeys.h"

#include "Base.h"

// Names and bindings always grow and shrink together, so an index valid in one is valid in the
// other.
std::vector<std::string> DerivedKeys::derived_key_names_;
std::vector<std::vector<DerivedKeys::DerivedKeyBinding>> DerivedKeys::derived_key_bindings_;

VundKey DerivedKeys::AllocateDerivedKey(const std::string& name) {
  derived_key_names_.push_back(name);
  derived_key_bindings_.emplace_back();
  // The new key's index is its position in both vectors; with the 21 basic keys present, the first
  // application key gets index 21.
  return VundKey(GetNumDerivedKeys() - 1, kDeviceDerived);
}

void DerivedKeys::BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                                 const std::vector<VundKey>& modifiers,
                                 const std::vector<bool>& down) {
  ASSERT(derived_key.device == kDeviceDerived);
  int index = derived_key.index;
  // Rejects fixed keys and indexes not yet allocated; basic GUI keys and application keys can both
  // be bound.
  ASSERT(index >= kNumFixedDerivedKeys && index < GetNumDerivedKeys());
  ASSERT(modifiers.size() == down.size());
  // A derived modifier must come earlier, so no key depends on itself or a later one.
  for (size_t i = 0; i < modifiers.size(); i++) {
    ASSERT(modifiers[i].device != kDeviceDerived || modifiers[i].index < index);
  }
  // Bindings append, so binding the same key twice leaves two entries, and EvaluateDerivedKey then
  // adds that key's press amount twice.
  derived_key_bindings_[index].push_back(DerivedKeyBinding{key, modifiers, down});
}

void DerivedKeys::BindDerivedKey(const VundKey& derived_key, const VundKey& key) {
  BindDerivedKey(derived_key, key, std::vector<VundKey>(), std::vector<bool>());
}

void DerivedKeys::BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                                 const VundKey& modifier, bool down) {
  // With down true the modifier must be held for the binding to count; with false it must be
  // released.
  BindDerivedKey(derived_key, key, std::vector<VundKey>{modifier}, std::vector<bool>{down});
}

void DerivedKeys::BindDerivedKey(const VundKey& derived_key, const VundKey& key,
                                 const VundKey& modifier1, const VundKey& modifier2, bool down1,
                                 bool down2) {
  BindDerivedKey(derived_key, key, std::vector<VundKey>{modifier1, modifier2},
                 std::vector<bool>{down1, down2});
}

void DerivedKeys::UnbindDerivedKey(const VundKey& derived_key) {
  ASSERT(derived_key.device == kDeviceDerived);
  int index = derived_key.index;
  ASSERT(index >= kNumFixedDerivedKeys && index < GetNumDerivedKeys());
  // Only the bindings go; the name and index stay allocated, so the key can be bound again.
  derived_key_bindings_[index].clear();
}

void DerivedKeys::ClearDerivedKeys() {
  // Truncating also frees indexes, so keys allocated afterwards reuse 21 onward, and an old
  // VundKey for a dropped key then names the new one.
  if (GetNumDerivedKeys() <= kNumBasicDerivedKeys) return;
  derived_key_names_.resize(kNumBasicDerivedKeys);
  derived_key_bindings_.resize(kNumBasicDerivedKeys);
}

void DerivedKeys::InitDerivedKeys() {
  // A second call would allocate from index 21 and fail this first check, which is why this may
  // run only once.
  ASSERT(kKeyEitherShift == AllocateDerivedKey("Shift"));
  ASSERT(kKeyEitherControl == AllocateDerivedKey("Control"));
  ASSERT(kKeyEitherAlt == AllocateDerivedKey("Alt"));
  ASSERT(kGuiKeyPageUp == AllocateDerivedKey("Gui page up"));
  ASSERT(kGuiKeyPageRight == AllocateDerivedKey("Gui page right"));
  ASSERT(kGuiKeyPageDown == AllocateDerivedKey("Gui page down"));
  ASSERT(kGuiKeyPageLeft == AllocateDerivedKey("Gui page left"));
  ASSERT(kGuiKeyScrollUp == AllocateDerivedKey("Gui scroll up"));
  ASSERT(kGuiKeyScrollRight == AllocateDerivedKey("Gui scroll right"));
  ASSERT(kGuiKeyScrollDown == AllocateDerivedKey("Gui scroll down"));
  ASSERT(kGuiKeyScrollLeft == AllocateDerivedKey("Gui scroll left"));
  ASSERT(kGuiKeyUp == AllocateDerivedKey("Gui up"));
  ASSERT(kGuiKeyRight == AllocateDerivedKey("Gui right"));
  ASSERT(kGuiKeyDown == AllocateDerivedKey("Gui down"));
  ASSERT(kGuiKeyLeft == AllocateDerivedKey("Gui left"));
  ASSERT(kGuiKeyConfirm == AllocateDerivedKey("Gui confirm"));
  ASSERT(kGuiKeyCancel == AllocateDerivedKey("Gui cancel"));
  ASSERT(kGuiKeyPrimaryClick == AllocateDerivedKey("Gui primary click"));
  ASSERT(kGuiKeySecondaryClick == AllocateDerivedKey("Gui secondary click"));
  ASSERT(kGuiKeySelectNext == AllocateDerivedKey("Gui select next"));
  ASSERT(kGuiKeySelectPrev == AllocateDerivedKey("Gui select prev"));
  // Ties kNumBasicDerivedKeys to the 21 allocations above, which end at index 20.
  ASSERT(kGuiKeySelectPrev.index == kNumBasicDerivedKeys - 1);

  // The fixed keys are bound once, past BindDerivedKey's range check.
  auto bind_fixed = [](const VundKey& derived, const VundKey& key) {
    derived_key_bindings_[derived.index].push_back(DerivedKeyBinding{key, {}, {}});
  };
  bind_fixed(kKeyEitherShift, kKeyLeftShift);
  bind_fixed(kKeyEitherShift, kKeyRightShift);
  bind_fixed(kKeyEitherControl, kKeyLeftControl);
  bind_fixed(kKeyEitherControl, kKeyRightControl);
  bind_fixed(kKeyEitherAlt, kKeyLeftAlt);
  bind_fixed(kKeyEitherAlt, kKeyRightAlt);

  // Default GUI input is keyboard and mouse, without joystick.
  ConfigureGuiKeys(true, true, false);
}

namespace {

struct GuiBinding {
  VundKey derived;
  VundKey key;
};

// Each GUI direction and page key also takes its numeric-keypad counterpart.
const GuiBinding kKeyboardGuiBindings[] = {
    {kGuiKeyPageUp, kKeyPageUp},     {kGuiKeyPageUp, kKeyPad9},
    {kGuiKeyPageDown, kKeyPageDown}, {kGuiKeyPageDown, kKeyPad3},
    {kGuiKeyUp, kKeyUp},             {kGuiKeyUp, kKeyPad8},
    {kGuiKeyRight, kKeyRight},       {kGuiKeyRight, kKeyPad6},
    {kGuiKeyDown, kKeyDown},         {kGuiKeyDown, kKeyPad2},
    {kGuiKeyLeft, kKeyLeft},         {kGuiKeyLeft, kKeyPad4},
    {kGuiKeyConfirm, kKeyEnter},     {kGuiKeyConfirm, kKeyPadEnter},
    {kGuiKeyCancel, kKeyEscape},
};

const GuiBinding kMouseGuiBindings[] = {
    {kGuiKeyScrollUp, kKeyMouseWheelUp},
    {kGuiKeyScrollDown, kKeyMouseWheelDown},
    {kGuiKeyPrimaryClick, kKeyLeftMouseButton},
    {kGuiKeySecondaryClick, kKeyRightMouseButton},
};

// Any-joystick keys: 0 right, 1 left, 2 up, 3 down, 4 to 7 axes 3 and 4, 28 button 1.
const GuiBinding kJoystickGuiBindings[] = {
    {kGuiKeyUp, VundKey(2, kDeviceAnyJoystick)},
    {kGuiKeyRight, VundKey(0, kDeviceAnyJoystick)},
    {kGuiKeyDown, VundKey(3, kDeviceAnyJoystick)},
    {kGuiKeyLeft, VundKey(1, kDeviceAnyJoystick)},
    {kGuiKeyConfirm, VundKey(28, kDeviceAnyJoystick)},
    {kGuiKeySelectPrev, VundKey(2, kDeviceAnyJoystick)},
    {kGuiKeySelectPrev, VundKey(1, kDeviceAnyJoystick)},
    {kGuiKeySelectPrev, VundKey(5, kDeviceAnyJoystick)},
    {kGuiKeySelectPrev, VundKey(7, kDeviceAnyJoystick)},
    {kGuiKeySelectNext, VundKey(3, kDeviceAnyJoystick)},
    {kGuiKeySelectNext, VundKey(0, kDeviceAnyJoystick)},
    {kGuiKeySelectNext, VundKey(4, kDeviceAnyJoystick)},
    {kGuiKeySelectNext, VundKey(6, kDeviceAnyJoystick)},
};

}  // namespace

void DerivedKeys::ConfigureGuiKeys(bool keyboard, bool mouse, bool joystick) {
  // Every GUI key is cleared first, so each call replaces the previous configuration rather than
  // adding to it; the fixed keys lie below the loop's range and keep their bindings.
  for (int i = kNumFixedDerivedKeys; i < kNumBasicDerivedKeys; i++) {
    UnbindDerivedKey(VundKey(i, kDeviceDerived));
  }
  if (keyboard) {
    for (const GuiBinding& b : kKeyboardGuiBindings) BindDerivedKey(b.derived, b.key);
    // Tab with Shift held and Alt released selects previous, and Tab with neither held selects
    // next, so Tab with Alt held drives neither.
    BindDerivedKey(kGuiKeySelectPrev, kKeyTab, kKeyEitherShift, kKeyEitherAlt, true, false);
    BindDerivedKey(kGuiKeySelectNext, kKeyTab, kKeyEitherShift, kKeyEitherAlt, false, false);
  }
  if (mouse) {
    for (const GuiBinding& b : kMouseGuiBindings) BindDerivedKey(b.derived, b.key);
  }
  if (joystick) {
    // Some joystick keys drive two GUI keys at once; index 2, for example, feeds both Gui up and
    // Gui select prev.
    for (const GuiBinding& b : kJoystickGuiBindings) BindDerivedKey(b.derived, b.key);
  }
}
