/*
 * Checks the process-wide derived-key table in DerivedKeys: the names and default bindings of the
 * basic keys, how a derived key's value comes from the keys that drive it, rebinding by part,
 * application keys allocated after the basic ones, and the assertions that reject misuse. A global
 * environment builds the table once, so tests that rebind or allocate restore the defaults at
 * their end with ConfigureGuiKeys(true, true, false) or ClearDerivedKeys. The local Frame stands
 * in for Input: it holds key amounts and evaluates every derived key in index order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Vund/source/DerivedKeys.h"

namespace {

// The basic derived keys exist once per process, as after System::Init.
class BasicDerivedKeys : public ::testing::Environment {
  // Runs once before any test. A second call fails an assertion, as the death test shows.
  void SetUp() override { DerivedKeys::InitDerivedKeys(); }
};
::testing::Environment* const basic_keys =
    ::testing::AddGlobalTestEnvironment(new BasicDerivedKeys);

// A frame's key states for the evaluation helpers.
struct Frame {
  // Holds an amount per (index, device). A key counts as down only while it has an entry, whatever
  // its amount.
  std::map<std::pair<int, int>, float> amounts;
  void Press(const VundKey& k, float amount = 1) { amounts[{k.index, k.device}] = amount; }
  bool IsDown(const VundKey& k) const { return amounts.count({k.index, k.device}) != 0; }
  float Amount(const VundKey& k) const {
    auto it = amounts.find({k.index, k.device});
    return it == amounts.end() ? 0 : it->second;
  }
  // Wraps IsDown and Amount as callables for EvaluateDerivedKey and IsBindingActiveFor. They
  // capture this, so the Frame must outlive them.
  auto is_down() const {
    return [this](const VundKey& k) { return IsDown(k); };
  }
  auto amount() const {
    return [this](const VundKey& k) { return Amount(k); };
  }
  // Derived keys 0 to n-1 in index order, as Input keeps them.
  void EvaluateDerived() {
    // Index order matters: a binding may use a lower derived key as a modifier, and that key's
    // value for this frame is already in amounts when the higher key is evaluated. The old entry
    // is erased first so a stale value is not read as down.
    for (int i = 0; i < DerivedKeys::GetNumDerivedKeys(); i++) {
      VundKey d(i, kDeviceDerived);
      amounts.erase({d.index, d.device});
      bool down;
      // down reports whether any binding is active. Only then is the returned sum stored, so an
      // inactive derived key leaves no entry.
      float a = DerivedKeys::EvaluateDerivedKey(i, is_down(), amount(), &down);
      if (down) Press(d, a);
    }
  }
};

// Lists the main key of each binding of one derived key, in binding order, leaving out the
// modifiers.
std::vector<VundKey> BoundKeys(const VundKey& derived) {
  std::vector<VundKey> keys;
  for (const auto& b : DerivedKeys::derived_key_bindings_[derived.index]) keys.push_back(b.key);
  return keys;
}

TEST(DerivedKeys, BasicKeysHaveTheirNamesAndDefaultBindings) {
  // Before any test allocates, exactly the basic keys exist. (21, -3) lies past them and so has no
  // name.
  ASSERT_EQ(DerivedKeys::GetNumDerivedKeys(), kNumBasicDerivedKeys);
  const std::pair<VundKey, const char*> names[] = {
      {kKeyEitherShift, "Shift"}, {kKeyEitherAlt, "Alt"}, {kGuiKeyPageLeft, "Gui page left"},
      {kGuiKeyScrollRight, "Gui scroll right"}, {kGuiKeyConfirm, "Gui confirm"},
      {kGuiKeySecondaryClick, "Gui secondary click"}, {kGuiKeySelectPrev, "Gui select prev"},
      {VundKey(21, -3), ""},
  };
  for (const auto& n : names) EXPECT_EQ(n.first.GetName(), n.second) << n.first.index;

  typedef std::vector<VundKey> Keys;
  // An empty list means the GUI key has no default binding.
  const std::pair<VundKey, Keys> bindings[] = {
      {kKeyEitherShift, {kKeyLeftShift, kKeyRightShift}},
      {kKeyEitherControl, {kKeyLeftControl, kKeyRightControl}},
      {kKeyEitherAlt, {kKeyLeftAlt, kKeyRightAlt}},
      {kGuiKeyPageUp, {kKeyPageUp, kKeyPad9}},
      {kGuiKeyPageRight, {}},
      {kGuiKeyPageDown, {kKeyPageDown, kKeyPad3}},
      {kGuiKeyPageLeft, {}},
      {kGuiKeyScrollUp, {kKeyMouseWheelUp}},
      {kGuiKeyScrollRight, {}},
      {kGuiKeyScrollDown, {kKeyMouseWheelDown}},
      {kGuiKeyScrollLeft, {}},
      {kGuiKeyUp, {kKeyUp, kKeyPad8}},
      {kGuiKeyRight, {kKeyRight, kKeyPad6}},
      {kGuiKeyDown, {kKeyDown, kKeyPad2}},
      {kGuiKeyLeft, {kKeyLeft, kKeyPad4}},
      {kGuiKeyConfirm, {kKeyEnter, kKeyPadEnter}},
      {kGuiKeyCancel, {kKeyEscape}},
      {kGuiKeyPrimaryClick, {kKeyLeftMouseButton}},
      {kGuiKeySecondaryClick, {kKeyRightMouseButton}},
      {kGuiKeySelectNext, {kKeyTab}},
      {kGuiKeySelectPrev, {kKeyTab}},
  };
  for (const auto& b : bindings) EXPECT_EQ(BoundKeys(b.first), b.second) << b.first.index;
}

// Tab is bound to both select keys. The cases show that Shift chooses between them and any Alt
// cancels both, and IsBindingActiveFor gives the same answer for Tab as the evaluated state.
TEST(DerivedKeys, TabSelectsNextAloneAndPrevWithShiftButNeitherWithAlt) {
  struct Case {
    std::vector<VundKey> held;
    bool next, prev;
  };
  const Case cases[] = {
      {{kKeyTab}, true, false},
      {{kKeyTab, kKeyLeftShift}, false, true},
      {{kKeyTab, kKeyRightShift}, false, true},
      {{kKeyTab, kKeyLeftAlt}, false, false},
      {{kKeyTab, kKeyLeftShift, kKeyRightAlt}, false, false},
      {{kKeyLeftShift}, false, false},
  };
  for (const Case& c : cases) {
    Frame f;
    for (const VundKey& k : c.held) f.Press(k);
    f.EvaluateDerived();
    EXPECT_EQ(f.IsDown(kGuiKeySelectNext), c.next) << c.held.size();
    EXPECT_EQ(f.IsDown(kGuiKeySelectPrev), c.prev) << c.held.size();
    EXPECT_EQ(DerivedKeys::IsBindingActiveFor(kGuiKeySelectNext, kKeyTab, f.is_down()), c.next);
    EXPECT_EQ(DerivedKeys::IsBindingActiveFor(kGuiKeySelectPrev, kKeyTab, f.is_down()), c.prev);
  }
}

// Both shifts at amount 1 give kKeyEitherShift the value 2, the sum of its two active bindings.
TEST(DerivedKeys, ValueIsTheSumOfTheActiveBindingsKeys) {
  Frame f;
  f.Press(kKeyLeftShift, 1);
  f.Press(kKeyRightShift, 1);
  f.EvaluateDerived();
  EXPECT_FLOAT_EQ(f.Amount(kKeyEitherShift), 2);
  EXPECT_FALSE(f.IsDown(kKeyEitherControl));
  EXPECT_TRUE(DerivedKeys::IsBindingActiveFor(kKeyEitherShift, kKeyRightShift, f.is_down()));
  EXPECT_FALSE(DerivedKeys::IsBindingActiveFor(kKeyEitherShift, kKeyLeftControl, f.is_down()));
  // A key that is not down is driven by nothing.
  EXPECT_FALSE(DerivedKeys::IsBindingActiveFor(kKeyEitherControl, kKeyLeftControl, f.is_down()));
}

// kDeviceAnyJoystick index 2 is driven by index 2 on a numbered joystick (0 and 3 here). It is not
// driven by another index, by the keyboard's device -1, or at all while the derived key itself is
// not down.
TEST(DerivedKeys, AnyJoystickKeyIsDrivenBySameIndexOfAnyJoystick) {
  Frame f;
  VundKey any_up(2, kDeviceAnyJoystick);
  f.Press(any_up);
  EXPECT_TRUE(DerivedKeys::IsBindingActiveFor(any_up, VundKey(2, 0), f.is_down()));
  EXPECT_TRUE(DerivedKeys::IsBindingActiveFor(any_up, VundKey(2, 3), f.is_down()));
  EXPECT_FALSE(DerivedKeys::IsBindingActiveFor(any_up, VundKey(3, 0), f.is_down()));
  EXPECT_FALSE(DerivedKeys::IsBindingActiveFor(any_up, VundKey(2, -1), f.is_down()));
  EXPECT_FALSE(DerivedKeys::IsBindingActiveFor(VundKey(3, kDeviceAnyJoystick), VundKey(3, 0),
                                               f.is_down()));
}

TEST(DerivedKeys, ConfigureGuiKeysRebindsByPart) {
  // With only the last flag set, every GUI key is bound to any-joystick keys alone. Keys with no
  // joystick binding, such as Cancel, are left unbound, and Shift keeps its bindings either way.
  DerivedKeys::ConfigureGuiKeys(false, false, true);
  typedef std::vector<VundKey> Keys;
  auto j = [](int i) { return VundKey(i, kDeviceAnyJoystick); };
  EXPECT_EQ(BoundKeys(kGuiKeyUp), Keys({j(2)}));
  EXPECT_EQ(BoundKeys(kGuiKeyConfirm), Keys({j(28)}));
  EXPECT_EQ(BoundKeys(kGuiKeySelectPrev), Keys({j(2), j(1), j(5), j(7)}));
  EXPECT_EQ(BoundKeys(kGuiKeySelectNext), Keys({j(3), j(0), j(4), j(6)}));
  EXPECT_EQ(BoundKeys(kGuiKeyCancel), Keys());
  EXPECT_EQ(BoundKeys(kGuiKeyPrimaryClick), Keys());
  EXPECT_EQ(BoundKeys(kKeyEitherShift), Keys({kKeyLeftShift, kKeyRightShift}));  // fixed

  DerivedKeys::ConfigureGuiKeys(true, true, true);
  // With all flags set, the keyboard bindings come first and the joystick ones are appended.
  EXPECT_EQ(BoundKeys(kGuiKeyConfirm), Keys({kKeyEnter, kKeyPadEnter, j(28)}));
  EXPECT_EQ(BoundKeys(kGuiKeySelectNext), Keys({kKeyTab, j(3), j(0), j(4), j(6)}));

  DerivedKeys::ConfigureGuiKeys(true, true, false);
  EXPECT_EQ(BoundKeys(kGuiKeyConfirm), Keys({kKeyEnter, kKeyPadEnter}));
}

TEST(DerivedKeys, ApplicationKeysAreAllocatedBoundAndCleared) {
  // The first application key takes the index right after the basic keys.
  VundKey fire = DerivedKeys::AllocateDerivedKey("Fire");
  EXPECT_EQ(fire, VundKey(kNumBasicDerivedKeys, kDeviceDerived));
  EXPECT_EQ(fire.GetName(), "Fire");
  DerivedKeys::BindDerivedKey(fire, VundKey(' ', -1));
  // Fire is driven by Space alone, or by the left mouse button only while either Control is down.
  DerivedKeys::BindDerivedKey(fire, kKeyLeftMouseButton, kKeyEitherControl, true);
  VundKey fire2 = DerivedKeys::AllocateDerivedKey("Fire twice");
  // Fire twice is driven by F only while Fire and either Alt are both up. Fire has the lower
  // index, so it is evaluated first.
  DerivedKeys::BindDerivedKey(fire2, VundKey('f', -1), fire, kKeyEitherAlt, false, false);
  EXPECT_EQ(DerivedKeys::GetNumDerivedKeys(), kNumBasicDerivedKeys + 2);

  struct Case {
    std::vector<VundKey> held;
    bool fire, fire2;
  };
  const Case cases[] = {
      {{VundKey(' ', -1)}, true, false},
      {{kKeyLeftMouseButton}, false, false},
      {{kKeyLeftMouseButton, kKeyRightControl}, true, false},
      {{VundKey('f', -1)}, false, true},
      {{VundKey('f', -1), VundKey(' ', -1)}, true, false},  // fire2 wants Fire up
      {{VundKey('f', -1), kKeyLeftAlt}, false, false},
  };
  for (const Case& c : cases) {
    Frame f;
    for (const VundKey& k : c.held) f.Press(k);
    f.EvaluateDerived();
    EXPECT_EQ(f.IsDown(fire), c.fire);
    EXPECT_EQ(f.IsDown(fire2), c.fire2);
  }

  // Unbinding empties Fire's list. ClearDerivedKeys then drops both application keys, restores the
  // GUI defaults, empties the freed names, and lets the next allocation reuse index
  // kNumBasicDerivedKeys.
  DerivedKeys::UnbindDerivedKey(fire);
  EXPECT_TRUE(BoundKeys(fire).empty());
  DerivedKeys::ClearDerivedKeys();
  EXPECT_EQ(DerivedKeys::GetNumDerivedKeys(), kNumBasicDerivedKeys);
  EXPECT_EQ(BoundKeys(kGuiKeyCancel), std::vector<VundKey>({kKeyEscape}));
  EXPECT_EQ(fire.GetName(), "");
  EXPECT_EQ(DerivedKeys::AllocateDerivedKey("Again"), fire);
  DerivedKeys::ClearDerivedKeys();
}

TEST(DerivedKeysDeath, MisuseFailsItsAssertions) {
  // Each death test runs in a child process, so the failed calls leave the shared table unchanged.
  // The prefix is a regex for the assertion report.
  const char* const kPrefix = "Assertion failed on line #[0-9]+ of file Vund/source/DerivedKeys.cpp:\n\n";
  auto expect = [&](const char* text) { return std::string(kPrefix) + text; };
  EXPECT_EXIT(DerivedKeys::BindDerivedKey(VundKey(5, -1), kKeyTab),
              ::testing::ExitedWithCode(255), expect("derived_key.device == kDeviceDerived"));
  EXPECT_EXIT(DerivedKeys::BindDerivedKey(kKeyEitherShift, kKeyTab),
              ::testing::ExitedWithCode(255),
              expect("index >= kNumFixedDerivedKeys && index < GetNumDerivedKeys\\(\\)"));
  EXPECT_EXIT(DerivedKeys::BindDerivedKey(VundKey(21, -3), kKeyTab),
              ::testing::ExitedWithCode(255), "index < GetNumDerivedKeys");
  EXPECT_EXIT(DerivedKeys::BindDerivedKey(kGuiKeyConfirm, kKeyTab, std::vector<VundKey>{kKeyLeftShift}, std::vector<bool>()),
              ::testing::ExitedWithCode(255), expect("modifiers.size\\(\\) == down.size\\(\\)"));
  // Derived modifiers at these indexes are not below kGuiKeyConfirm's index, and the assertion
  // requires them to be lower.
  for (int modifier : {15, 16, 20}) {
    EXPECT_EXIT(DerivedKeys::BindDerivedKey(kGuiKeyConfirm, kKeyTab,
                                            VundKey(modifier, kDeviceDerived), true),
                ::testing::ExitedWithCode(255),
                expect("modifiers\\[i\\].device != kDeviceDerived \\|\\| modifiers\\[i\\].index < index"))
        << modifier;
  }
  EXPECT_EXIT(DerivedKeys::UnbindDerivedKey(VundKey(3, 0)), ::testing::ExitedWithCode(255),
              "derived_key.device == kDeviceDerived");
  // A fixed key such as kKeyEitherAlt can be neither unbound nor rebound.
  EXPECT_EXIT(DerivedKeys::UnbindDerivedKey(kKeyEitherAlt), ::testing::ExitedWithCode(255),
              "index >= kNumFixedDerivedKeys");
  // Init runs once: a second run finds the keys already there.
  EXPECT_EXIT(DerivedKeys::InitDerivedKeys(), ::testing::ExitedWithCode(255),
              expect("kKeyEitherShift == AllocateDerivedKey\\(\"Shift\"\\)"));
}

TEST(DerivedKeys, LowerDerivedModifierIsAllowed) {
  // A lower derived key, kGuiKeyPageUp, is accepted as a modifier and its binding is appended
  // last. The reconfigure after it restores the defaults.
  DerivedKeys::BindDerivedKey(kGuiKeyConfirm, kKeyTab, kGuiKeyPageUp, false);
  EXPECT_EQ(DerivedKeys::derived_key_bindings_[kGuiKeyConfirm.index].back().key, kKeyTab);
  DerivedKeys::ConfigureGuiKeys(true, true, false);
}

}  // namespace
