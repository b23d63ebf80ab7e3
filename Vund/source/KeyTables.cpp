/*
 * Builds the constant key tables from short sparse lists of entries: key names, the characters
 * each key types with and without Shift, and keys by Mac virtual key code. Each Make function
 * starts from an empty array and writes only the listed entries, so any index not listed keeps the
 * empty value, which is null for names, 0 for characters and index 0 for Mac codes. Letters are
 * filled by rule rather than listed. The four public arrays are each built once from these
 * functions.
 */
#include "KeyTables.h"

#include <cstddef>

namespace {

// index is a keyboard index of device -1; -2 and -1 are None and Any.
struct NamedKey {
  int index;
  const char* name;
};

// Every keyboard and mouse key that has a name; printable keys go by their
// character, letters upper case.
constexpr NamedKey kNamedKeys[] = {
    {-2, "None"}, {-1, "Any"},
    {8, "Backspace"}, {9, "Tab"}, {13, "Enter"}, {27, "Escape"}, {32, "Space bar"},
    {39, "'"}, {44, ","}, {45, "-"}, {46, "."}, {47, "/"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"},
    {53, "5"}, {54, "6"}, {55, "7"}, {56, "8"}, {57, "9"},
    {59, ";"}, {61, "="}, {91, "["}, {92, "\\"}, {93, "]"}, {96, "`"},
    {97, "A"}, {98, "B"}, {99, "C"}, {100, "D"}, {101, "E"}, {102, "F"}, {103, "G"},
    {104, "H"}, {105, "I"}, {106, "J"}, {107, "K"}, {108, "L"}, {109, "M"}, {110, "N"},
    {111, "O"}, {112, "P"}, {113, "Q"}, {114, "R"}, {115, "S"}, {116, "T"}, {117, "U"},
    {118, "V"}, {119, "W"}, {120, "X"}, {121, "Y"}, {122, "Z"},
    {129, "F1"}, {130, "F2"}, {131, "F3"}, {132, "F4"}, {133, "F5"}, {134, "F6"},
    {135, "F7"}, {136, "F8"}, {137, "F9"}, {138, "F10"}, {139, "F11"}, {140, "F12"},
    {150, "Caps lock"}, {151, "Num lock"}, {152, "Scroll lock"}, {153, "Print screen"},
    {154, "Pause"},
    {155, "Left shift"}, {156, "Right shift"}, {157, "Left control"},
    {158, "Right control"}, {159, "Left alt"}, {160, "Right alt"}, {161, "Left gui"},
    {162, "Right gui"},
    {166, "Right"}, {167, "Left"}, {168, "Up"}, {169, "Down"},
    {170, "Key pad /"}, {171, "Key pad *"}, {172, "Key pad -"}, {173, "Key pad +"},
    {174, "Key pad enter"}, {175, "Key pad ."}, {176, "Key pad ="},
    {177, "Key pad 0"}, {178, "Key pad 1"}, {179, "Key pad 2"}, {180, "Key pad 3"},
    {181, "Key pad 4"}, {182, "Key pad 5"}, {183, "Key pad 6"}, {184, "Key pad 7"},
    {185, "Key pad 8"}, {186, "Key pad 9"},
    {190, "Delete"}, {191, "Home"}, {192, "Insert"}, {193, "End"}, {194, "Page up"},
    {195, "Page down"},
    {300, "Mouse up"}, {301, "Mouse right"}, {302, "Mouse down"}, {303, "Mouse left"},
    {304, "Mouse wheel up"}, {305, "Mouse wheel down"}, {306, "Left mouse button"},
    {307, "Right mouse button"}, {308, "Middle mouse button"},
    {309, "Mouse button #4"}, {310, "Mouse button #5"}, {311, "Mouse button #6"},
    {312, "Mouse button #7"}, {313, "Mouse button #8"},
};

// plain and shifted are the characters typed without and with Shift.
struct TypedKey {
  int index;
  unsigned char plain;
  unsigned char shifted;
};

// Keys that type something; letters are added by rule below.
constexpr TypedKey kTypedKeys[] = {
    {8, 8, 8}, {9, 9, 9}, {13, 13, 13}, {27, 27, 27}, {32, ' ', ' '},
    {'\'', '\'', '"'}, {',', ',', '<'}, {'-', '-', '_'}, {'.', '.', '>'}, {'/', '/', '?'},
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'},
    {'5', '5', '%'}, {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('},
    {';', ';', ':'}, {'=', '=', '+'}, {'[', '[', '{'}, {'\\', '\\', '|'}, {']', ']', '}'},
    {'`', '`', '`'},  // the grave accent stays itself under Shift
    {170, '/', '/'}, {171, '*', '*'}, {172, '-', '-'}, {173, '+', '+'}, {174, 13, 13},
    {175, '.', '.'},
};

// Entries shift by 2 so None lands at 0: {-2, "None"} goes to names[0], and {8, "Backspace"} to
// names[10]. Any index must stay at or below kNumKeyboardKeys - 1, which is 313. Mouse button #8
// at 313 fills the last slot, 315.
constexpr std::array<const char*, kNumKeyboardKeys + 2> MakeNames() {
  std::array<const char*, kNumKeyboardKeys + 2> names{};
  for (const NamedKey& k : kNamedKeys) names[k.index + 2] = k.name;
  return names;
}

// The letter loop runs after the table, so it sets every index from 'a' to 'z' whatever the list
// holds there. Key-pad digits are not listed, so they stay 0 here.
constexpr std::array<unsigned char, kNumKeyboardKeys> MakeChars(bool shifted) {
  std::array<unsigned char, kNumKeyboardKeys> chars{};
  for (const TypedKey& k : kTypedKeys) chars[k.index] = shifted ? k.shifted : k.plain;
  // Subtracting 32 turns an ASCII lower-case letter into upper case: 'q' (113) becomes 'Q' (81)
  // when shifted.
  for (int c = 'a'; c <= 'z'; c++) chars[c] = static_cast<unsigned char>(shifted ? c - 32 : c);
  return chars;
}

// code is the array slot in the Mac table, and key is the VundKey stored there.
struct MacCode {
  int code;
  VundKey key;
};

// The codes are listed in numeric order, not in keyboard order. Codes left out, such as 10 and 52,
// keep the empty marker. Every code must stay below kNumMacKeyCodes.
constexpr MacCode kMacCodes[] = {
    {0, VundKey('a', -1)}, {1, VundKey('s', -1)}, {2, VundKey('d', -1)},
    {3, VundKey('f', -1)}, {4, VundKey('h', -1)}, {5, VundKey('g', -1)},
    {6, VundKey('z', -1)}, {7, VundKey('x', -1)}, {8, VundKey('c', -1)},
    {9, VundKey('v', -1)}, {11, VundKey('b', -1)}, {12, VundKey('q', -1)},
    {13, VundKey('w', -1)}, {14, VundKey('e', -1)}, {15, VundKey('r', -1)},
    {16, VundKey('y', -1)}, {17, VundKey('t', -1)}, {18, VundKey('1', -1)},
    {19, VundKey('2', -1)}, {20, VundKey('3', -1)}, {21, VundKey('4', -1)},
    {22, VundKey('6', -1)}, {23, VundKey('5', -1)}, {24, VundKey('=', -1)},
    {25, VundKey('9', -1)}, {26, VundKey('7', -1)}, {27, VundKey('-', -1)},
    {28, VundKey('8', -1)}, {29, VundKey('0', -1)}, {30, VundKey(']', -1)},
    {31, VundKey('o', -1)}, {32, VundKey('u', -1)}, {33, VundKey('[', -1)},
    {34, VundKey('i', -1)}, {35, VundKey('p', -1)}, {36, kKeyEnter},
    {37, VundKey('l', -1)}, {38, VundKey('j', -1)}, {39, VundKey('\'', -1)},
    {40, VundKey('k', -1)}, {41, VundKey(';', -1)}, {42, VundKey('\\', -1)},
    {43, VundKey(',', -1)}, {44, VundKey('/', -1)}, {45, VundKey('n', -1)},
    {46, VundKey('m', -1)}, {47, VundKey('.', -1)}, {48, kKeyTab},
    {49, VundKey(' ', -1)}, {50, VundKey('`', -1)}, {51, kKeyBackspace},
    {53, kKeyEscape}, {65, kKeyPadPeriod}, {67, kKeyPadMultiply}, {69, kKeyPadPlus},
    {75, kKeyPadDivide}, {77, kKeyPadEnter}, {78, kKeyPadMinus},
    {82, kKeyPad0}, {83, kKeyPad1}, {84, kKeyPad2}, {85, kKeyPad3}, {86, kKeyPad4},
    {87, kKeyPad5}, {88, kKeyPad6}, {89, kKeyPad7}, {90, kKeyPad8}, {91, kKeyPad9},
    {96, kKeyF5}, {97, kKeyF6}, {98, kKeyF7}, {99, kKeyF3}, {100, kKeyF8},
    {101, kKeyF9}, {103, kKeyF11}, {109, kKeyF10}, {111, kKeyF12}, {115, kKeyHome},
    {116, kKeyPageUp}, {117, kKeyDelete}, {118, kKeyF4}, {119, kKeyEnd}, {120, kKeyF2},
    {121, kKeyPageDown}, {122, kKeyF1}, {123, kKeyLeft}, {124, kKeyRight},
    {125, kKeyDown}, {126, kKeyUp}, {127, kKeyAny}, {128, kKeyAny}, {129, kKeyAny},
    {130, kKeyAny}, {131, kKeyAny},
};

constexpr std::array<VundKey, kNumMacKeyCodes> MakeMacTable() {
  std::array<VundKey, kNumMacKeyCodes> table{};
  // Each slot is set explicitly to index 0 because the default VundKey is None (-2, -1), not the
  // empty marker that unlisted codes must hold.
  for (VundKey& k : table) k = VundKey(0, -1);
  for (const MacCode& c : kMacCodes) table[c.code] = c.key;
  return table;
}

}  // namespace

// Each table is built once from its Make function and then read through the extern declarations.
const std::array<const char*, kNumKeyboardKeys + 2> kKeyNames = MakeNames();
const std::array<unsigned char, kNumKeyboardKeys> kKeyPlainChars = MakeChars(false);
const std::array<unsigned char, kNumKeyboardKeys> kKeyShiftedChars = MakeChars(true);
const std::array<VundKey, kNumMacKeyCodes> kMacKeyCodeTable = MakeMacTable();
