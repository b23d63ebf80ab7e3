/*
 * Checks the key tables and VundKey's classification. It covers display names read from kKeyNames
 * for device -1 and built from the index for joysticks, the set of predicates each key satisfies,
 * the characters typed under a TypingState, and the Mac key-code table. A global environment
 * switches death tests to the threadsafe style and sends fatal errors to stderr. That way
 * EXPECT_EXIT can match the assertion text that GetName reports on a bad joystick index.
 */
#include <gtest/gtest.h>

#include "Vund/source/Base.h"
#include "Vund/source/KeyTables.h"
#include "Vund/source/Keys.h"

namespace {

// Prints the message with a trailing newline on stderr, where the death-test regexes look for it.
void FatalToStderr(const std::string& message) { fprintf(stderr, "%s\n", message.c_str()); }

// Fatal errors reach stderr, where death tests read them.
class DeathStyle : public ::testing::Environment {
  void SetUp() override {
    // In the threadsafe style, the child process re-runs the test binary up to the death statement
    // instead of forking mid-test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetFatalErrorHandler(FatalToStderr, false);
  }
};
::testing::Environment* const death_style = ::testing::AddGlobalTestEnvironment(new DeathStyle);

TEST(KeyNames, KeyboardAndMouseRows) {
  // These are device -1 keys. Letters are named by their upper-case form, so 97 ('a') reads "A",
  // while index 'A' itself has no name.
  const std::pair<VundKey, const char*> cases[] = {
      {kKeyNone, "None"}, {kKeyAny, "Any"}, {kKeyBackspace, "Backspace"},
      {kKeyTab, "Tab"}, {kKeyReturn, "Enter"}, {kKeyEscape, "Escape"},
      {VundKey(32, -1), "Space bar"}, {VundKey('\'', -1), "'"}, {VundKey(',', -1), ","},
      {VundKey('0', -1), "0"}, {VundKey('9', -1), "9"}, {VundKey('\\', -1), "\\"},
      {VundKey('`', -1), "`"}, {VundKey(97, -1), "A"}, {VundKey(122, -1), "Z"},
      {kKeyF1, "F1"}, {kKeyF12, "F12"}, {kKeyCapsLock, "Caps lock"}, {kKeyPause, "Pause"},
      {kKeyLeftShift, "Left shift"}, {kKeyRightGui, "Right gui"}, {kKeyRight, "Right"},
      {kKeyDown, "Down"}, {kKeyPadDivide, "Key pad /"}, {kKeyPadEnter, "Key pad enter"},
      {kKeyPadEquals, "Key pad ="}, {kKeyPad0, "Key pad 0"}, {kKeyPad9, "Key pad 9"},
      {kKeyDelete, "Delete"}, {kKeyPageDown, "Page down"}, {kKeyMouseUp, "Mouse up"},
      {kKeyMouseWheelDown, "Mouse wheel down"}, {kKeyLeftMouseButton, "Left mouse button"},
      {kKeyMiddleMouseButton, "Middle mouse button"}, {VundKey(309, -1), "Mouse button #4"},
      {VundKey(313, -1), "Mouse button #8"},
      // Keys without a name, and indexes outside the table, read as empty.
      {VundKey(0, -1), ""}, {VundKey('A', -1), ""}, {VundKey(128, -1), ""},
      {VundKey(176 + 20, -1), ""}, {VundKey(314, -1), ""}, {VundKey(-3, -1), ""},
      {VundKey(32767, -1), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first.GetName(), c.second) << c.first.index;
  }
  // Any name added to or removed from kKeyNames changes this count of non-null entries.
  int named = 0;
  for (const char* name : kKeyNames) named += name != nullptr;
  EXPECT_EQ(named, 120);
}

TEST(KeyNames, JoystickRows) {
  // Joystick names follow the index. Axis n takes 2n-2 (+) and 2n-1 (-), but indexes 0 to 3 are
  // named as directions: 0 right, 1 left, 2 up, 3 down. Hats take four indexes each from 12 (up,
  // right, down, left), so 27 = 12 + 4*3 + 3 is hat #4 left. Buttons start at 28, so 59 is button
  // #32. Device -2 gives no number, and device d gives #d+1.
  const std::pair<VundKey, const char*> cases[] = {
      {VundKey(2, -2), "Joystick up"},           {VundKey(0, -2), "Joystick right"},
      {VundKey(3, 0), "Joystick #1 down"},        {VundKey(1, 4), "Joystick #5 left"},
      {VundKey(4, -2), "Joystick axis #3 +"},     {VundKey(5, 0), "Joystick #1 axis #3 -"},
      {VundKey(11, 2), "Joystick #3 axis #6 -"},  {VundKey(12, -2), "Joystick hat #1 up"},
      {VundKey(13, 1), "Joystick #2 hat #1 right"}, {VundKey(27, 0), "Joystick #1 hat #4 left"},
      {VundKey(28, -2), "Joystick button #1"},    {VundKey(59, 3), "Joystick #4 button #32"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first.GetName(), c.second) << c.first.index << "," << c.first.device;
  }
}

TEST(KeyNamesDeath, JoystickIndexOutsideItsKeysFails) {
  // Index 60 is past button #32, and -1 on device -2 is below the first index. Both fail an
  // assertion whose text is false.
  EXPECT_EXIT(VundKey(60, 0).GetName(), ::testing::ExitedWithCode(255),
              "Assertion failed on line #[0-9]+ of file Vund/source/Keys.cpp:\n\nfalse.");
  EXPECT_EXIT(VundKey(-1, -2).GetName(), ::testing::ExitedWithCode(255), "\n\nfalse.");
}

enum Predicate {
  // One bit per predicate, so a key's whole classification compares as one integer and a mismatch
  // prints as a mask.
  kDerived = 1 << 0, kKeyboard = 1 << 1, kMouse = 1 << 2, kJoystick = 1 << 3,
  kMouseMotion = 1 << 4, kAxis = 1 << 5, kAxisPos = 1 << 6, kAxisNeg = 1 << 7,
  kHat = 1 << 8, kHatUp = 1 << 9, kHatRight = 1 << 10, kHatDown = 1 << 11,
  kHatLeft = 1 << 12, kButton = 1 << 13, kMotion = 1 << 14, kModifier = 1 << 15,
};

int Predicates(const VundKey& k) {
  return (k.IsDerivedKey() ? kDerived : 0) | (k.IsKeyboardKey() ? kKeyboard : 0) |
         (k.IsMouseKey() ? kMouse : 0) | (k.IsJoystickKey() ? kJoystick : 0) |
         (k.IsMouseMotion() ? kMouseMotion : 0) | (k.IsJoystickAxis() ? kAxis : 0) |
         (k.IsJoystickAxisPos() ? kAxisPos : 0) | (k.IsJoystickAxisNeg() ? kAxisNeg : 0) |
         (k.IsJoystickHat() ? kHat : 0) | (k.IsJoystickHatUp() ? kHatUp : 0) |
         (k.IsJoystickHatRight() ? kHatRight : 0) | (k.IsJoystickHatDown() ? kHatDown : 0) |
         (k.IsJoystickHatLeft() ? kHatLeft : 0) | (k.IsJoystickButton() ? kButton : 0) |
         (k.IsMotionKey() ? kMotion : 0) | (k.IsModifierKey() ? kModifier : 0);
}

// Device -1 keys split into keyboard and mouse by index, and only the shift, control and alt keys
// among them are modifiers. Joystick keys classify by index as laid out in the names test, and
// axes and hats also count as motion.
TEST(KeyPredicates, Rows) {
  const std::pair<VundKey, int> cases[] = {
      {kKeyNone, 0},
      {kKeyAny, 0},
      {VundKey('a', -1), kKeyboard},
      {VundKey(299, -1), kKeyboard},
      {kKeyLeftShift, kKeyboard | kModifier},
      {kKeyRightAlt, kKeyboard | kModifier},
      {kKeyLeftGui, kKeyboard},
      {kKeyMouseUp, kMouse | kMouseMotion | kMotion},
      {kKeyMouseWheelDown, kMouse | kMouseMotion | kMotion},
      {kKeyLeftMouseButton, kMouse},
      {VundKey(5, -1), kKeyboard},
      {VundKey(0, 0), kJoystick | kAxis | kAxisPos | kMotion},
      {VundKey(11, 2), kJoystick | kAxis | kAxisNeg | kMotion},
      {VundKey(12, 0), kJoystick | kHat | kHatUp | kMotion},
      {VundKey(17, 0), kJoystick | kHat | kHatRight | kMotion},
      {VundKey(26, 0), kJoystick | kHat | kHatDown | kMotion},
      {VundKey(27, 0), kJoystick | kHat | kHatLeft | kMotion},
      {VundKey(28, 0), kJoystick | kButton},
      {VundKey(59, 1), kJoystick | kButton},
      {VundKey(28, -2), kDerived | kJoystick | kButton},
      // Derived keys pass the joystick predicates: every device but -1 does.
      {VundKey(5, -3), kDerived | kJoystick | kAxis | kAxisNeg | kMotion},
      {kKeyEitherShift, kDerived | kJoystick | kAxis | kAxisPos | kMotion | kModifier},
      {kKeyEitherAlt, kDerived | kJoystick | kAxis | kAxisPos | kMotion | kModifier},
      {kGuiKeyUp, kDerived | kJoystick | kAxis | kAxisNeg | kMotion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Predicates(c.first), c.second) << c.first.index << "," << c.first.device;
  }
  // Pause, None and Any are not trackable. Print screen, a joystick key on device 0 and derived
  // keys, including (-1, -3), are trackable.
  for (const VundKey& k : {kKeyPause, kKeyNone, kKeyAny}) EXPECT_FALSE(k.IsTrackable());
  for (const VundKey& k : {kKeyPrintScreen, VundKey('a', -1), kKeyLeftMouseButton,
                           VundKey(154, 0), VundKey(-1, -3), kKeyEitherShift}) {
    EXPECT_TRUE(k.IsTrackable()) << k.index << "," << k.device;
  }
  // These numbers are 0-based: index 11 is axis 5 (named #6), 27 is hat 3 and 59 is button 31.
  EXPECT_EQ(VundKey(11, 0).GetJoystickAxisNumber(), 5);
  EXPECT_EQ(VundKey(27, 0).GetJoystickHatNumber(), 3);
  EXPECT_EQ(VundKey(59, 0).GetJoystickButtonNumber(), 31);
  // A default-built key equals kKeyNone, and two keys differ when only their device does.
  EXPECT_EQ(VundKey(), kKeyNone);
  EXPECT_NE(VundKey(1, 0), VundKey(1, 1));
}

// Letters follow shift XOR caps lock, and caps lock leaves digits alone. Shift maps other
// printable keys ('1' to '!', '/' to '?'), but space and '`' stay the same. Key pad digits need
// num lock; key pad minus and period type without it, and key pad equals types nothing. Control or
// alt, keys off device -1, and out-of-table indexes type 0, including -300, which must not read
// before the table.
TEST(TypedCharacters, Rows) {
  struct Case {
    VundKey key;
    bool shift, control, alt, num_lock, caps_lock;
    int expected;
  };
  const Case cases[] = {
      {VundKey('a', -1), false, false, false, false, false, 'a'},
      {VundKey('a', -1), true, false, false, false, false, 'A'},
      {VundKey('a', -1), false, false, false, false, true, 'A'},
      {VundKey('a', -1), true, false, false, false, true, 'a'},
      {VundKey('z', -1), true, false, false, false, false, 'Z'},
      {VundKey('1', -1), true, false, false, false, false, '!'},
      {VundKey('2', -1), true, false, false, false, false, '@'},
      {VundKey('0', -1), true, false, false, false, false, ')'},
      {VundKey('1', -1), false, false, false, false, true, '1'},  // Caps lock is for letters
      {VundKey('`', -1), true, false, false, false, false, '`'},
      {VundKey('\'', -1), true, false, false, false, false, '"'},
      {VundKey('/', -1), true, false, false, false, false, '?'},
      {VundKey('\\', -1), true, false, false, false, false, '|'},
      {VundKey(']', -1), true, false, false, false, false, '}'},
      {VundKey(' ', -1), true, false, false, false, false, ' '},
      {kKeyEnter, false, false, false, false, false, 13},
      {kKeyBackspace, true, false, false, false, false, 8},
      {kKeyPadEnter, false, false, false, false, false, 13},
      {kKeyPadMinus, true, false, false, false, false, '-'},
      {kKeyPadPeriod, false, false, false, false, false, '.'},
      {kKeyPadEquals, false, false, false, true, false, 0},
      {kKeyPad5, false, false, false, true, false, '5'},
      {kKeyPad0, true, false, false, true, false, '0'},
      {kKeyPad5, false, false, false, false, false, 0},
      {kKeyPad9, true, false, false, false, false, 0},
      {VundKey('a', -1), false, true, false, false, false, 0},
      {VundKey('a', -1), false, false, true, false, false, 0},
      {kKeyPad5, false, true, false, true, false, 0},
      {kKeyF1, false, false, false, false, false, 0},
      {kKeyLeftShift, true, false, false, false, false, 0},
      {VundKey(128, -1), false, false, false, false, false, 0},
      {kKeyLeftMouseButton, false, false, false, false, false, 0},
      {VundKey('a', 0), false, false, false, false, false, 0},
      {VundKey('a', -3), false, false, false, false, false, 0},
      {kKeyNone, false, false, false, false, false, 0},
      {VundKey(-300, -1), true, false, false, false, false, 0},  // no read before the table
  };
  for (const Case& c : cases) {
    TypingState s;
    s.shift = c.shift;
    s.control = c.control;
    s.alt = c.alt;
    s.num_lock = c.num_lock;
    s.caps_lock = c.caps_lock;
    EXPECT_EQ(GetTypedCharacter(c.key, s), c.expected)
        << c.key.index << " shift " << c.shift << " caps " << c.caps_lock << " num "
        << c.num_lock;
  }
}

TEST(TypedCharacters, EveryNamedPrintableKeyTypesItsOwnCharacter) {
  // kKeyNames is indexed by key index plus 2. Each named printable character is named by itself,
  // upper-cased for letters (97 gives 97 - 32, 'A'), and kKeyPlainChars holds the character.
  // Unnamed ones hold 0 there.
  for (int i = 32; i < 127; i++) {
    const char* name = kKeyNames[i + 2];
    if (!name) {
      EXPECT_EQ(kKeyPlainChars[i], 0) << i;
      continue;
    }
    if (i == 32) continue;  // "Space bar"
    char expected = (i >= 'a' && i <= 'z') ? i - 32 : i;
    EXPECT_EQ(name, std::string(1, expected)) << i;
    EXPECT_EQ(kKeyPlainChars[i], i) << i;
  }
}

TEST(MacKeyCodes, Rows) {
  // Mac key codes map to device -1 keys. Entries with index 0 are codes with no key, and 127 and
  // 131 hold kKeyAny.
  const std::pair<int, VundKey> cases[] = {
      {0, VundKey('a', -1)},  {1, VundKey('s', -1)},  {10, VundKey(0, -1)},
      {18, VundKey('1', -1)}, {22, VundKey('6', -1)}, {23, VundKey('5', -1)},
      {24, VundKey('=', -1)}, {36, kKeyEnter},        {43, VundKey(',', -1)},
      {49, VundKey(' ', -1)}, {50, VundKey('`', -1)}, {51, kKeyBackspace},
      {52, VundKey(0, -1)},   {53, kKeyEscape},       {54, VundKey(0, -1)},
      {65, kKeyPadPeriod},    {76, VundKey(0, -1)},   {77, kKeyPadEnter},
      {82, kKeyPad0},         {91, kKeyPad9},         {99, kKeyF3},
      {111, kKeyF12},         {117, kKeyDelete},      {122, kKeyF1},
      {123, kKeyLeft},        {126, kKeyUp},          {127, kKeyAny},
      {131, kKeyAny},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kMacKeyCodeTable[c.first], c.second) << c.first;
  }
  // Counts entries with a nonzero index over the whole table: 132 entries less the 38 whose index
  // is 0.
  int keys = 0;
  for (const VundKey& k : kMacKeyCodeTable) {
    EXPECT_EQ(k.device, -1);
    keys += k.index != 0;
  }
  EXPECT_EQ(keys, 132 - 38);  // 38 codes below 127 hold no key
}

}  // namespace
