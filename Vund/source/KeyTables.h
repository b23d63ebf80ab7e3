// The key space's constant tables, kept as data apart from the logic.
#pragma once

#include <array>

#include "Keys.h"

// Name of each keyboard and mouse key, entry = index + 2 (None and Any come
// first); null where a key has no name.
extern const std::array<const char*, kNumKeyboardKeys + 2> kKeyNames;

// Character typed by each keyboard index, without and with Shift; 0 = none.
// The key-pad digits type only under Num lock, by rule, not by table.
extern const std::array<unsigned char, kNumKeyboardKeys> kKeyPlainChars;
extern const std::array<unsigned char, kNumKeyboardKeys> kKeyShiftedChars;

// Keys by Mac virtual key code (all device -1); an entry with index 0 holds
// no key. No code of the Linux layer reads it: the layer maps SDL scancodes
// through its own table (OsLinuxKeyTable.cpp), which holds every key listed
// here, as the tests check.
const int kNumMacKeyCodes = 132;
extern const std::array<VundKey, kNumMacKeyCodes> kMacKeyCodeTable;
