// SDL scancodes (key positions) to the framework's keys: every key of
// KeyTables' key-code table at its position, and the keys that table lacks
// (Insert, the lock keys, Print screen, Pause, key pad =, the modifiers)
// where the key space has them.
#include <SDL.h>

#include <array>

#include "Keys.h"
#include "OsLinuxEvents.h"

namespace {

// One row of the map: an SDL scancode and the framework key that its position yields.
struct ScancodeKey {
  SDL_Scancode scancode;
  VundKey key;
};

// A keyboard key named by its character. Letters use lower case, and symbol keys use their
// unshifted character, whatever shift state or layout is active.
constexpr VundKey Char(char c) { return VundKey(c, kDeviceKeyboard); }

// Two scancodes may share a key: Backslash and the ISO key beside Enter both give '\\'. Scancodes
// without a row, such as the media keys, map to None. Row order matters only if a scancode is
// listed twice.
const ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_A, Char('a')}, {SDL_SCANCODE_B, Char('b')}, {SDL_SCANCODE_C, Char('c')},
    {SDL_SCANCODE_D, Char('d')}, {SDL_SCANCODE_E, Char('e')}, {SDL_SCANCODE_F, Char('f')},
    {SDL_SCANCODE_G, Char('g')}, {SDL_SCANCODE_H, Char('h')}, {SDL_SCANCODE_I, Char('i')},
    {SDL_SCANCODE_J, Char('j')}, {SDL_SCANCODE_K, Char('k')}, {SDL_SCANCODE_L, Char('l')},
    {SDL_SCANCODE_M, Char('m')}, {SDL_SCANCODE_N, Char('n')}, {SDL_SCANCODE_O, Char('o')},
    {SDL_SCANCODE_P, Char('p')}, {SDL_SCANCODE_Q, Char('q')}, {SDL_SCANCODE_R, Char('r')},
    {SDL_SCANCODE_S, Char('s')}, {SDL_SCANCODE_T, Char('t')}, {SDL_SCANCODE_U, Char('u')},
    {SDL_SCANCODE_V, Char('v')}, {SDL_SCANCODE_W, Char('w')}, {SDL_SCANCODE_X, Char('x')},
    {SDL_SCANCODE_Y, Char('y')}, {SDL_SCANCODE_Z, Char('z')},

    {SDL_SCANCODE_1, Char('1')}, {SDL_SCANCODE_2, Char('2')}, {SDL_SCANCODE_3, Char('3')},
    {SDL_SCANCODE_4, Char('4')}, {SDL_SCANCODE_5, Char('5')}, {SDL_SCANCODE_6, Char('6')},
    {SDL_SCANCODE_7, Char('7')}, {SDL_SCANCODE_8, Char('8')}, {SDL_SCANCODE_9, Char('9')},
    {SDL_SCANCODE_0, Char('0')},

    {SDL_SCANCODE_RETURN, kKeyEnter},
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace},
    {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_SPACE, Char(' ')},
    {SDL_SCANCODE_MINUS, Char('-')},
    {SDL_SCANCODE_EQUALS, Char('=')},
    {SDL_SCANCODE_LEFTBRACKET, Char('[')},
    {SDL_SCANCODE_RIGHTBRACKET, Char(']')},
    {SDL_SCANCODE_BACKSLASH, Char('\\')},
    // ISO keyboards report the key beside Enter here; it is the same key.
    {SDL_SCANCODE_NONUSHASH, Char('\\')},
    {SDL_SCANCODE_SEMICOLON, Char(';')},
    {SDL_SCANCODE_APOSTROPHE, Char('\'')},
    {SDL_SCANCODE_GRAVE, Char('`')},
    {SDL_SCANCODE_COMMA, Char(',')},
    {SDL_SCANCODE_PERIOD, Char('.')},
    {SDL_SCANCODE_SLASH, Char('/')},

    {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen},
    {SDL_SCANCODE_PAUSE, kKeyPause},

    {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF2}, {SDL_SCANCODE_F3, kKeyF3},
    {SDL_SCANCODE_F4, kKeyF4}, {SDL_SCANCODE_F5, kKeyF5}, {SDL_SCANCODE_F6, kKeyF6},
    {SDL_SCANCODE_F7, kKeyF7}, {SDL_SCANCODE_F8, kKeyF8}, {SDL_SCANCODE_F9, kKeyF9},
    {SDL_SCANCODE_F10, kKeyF10}, {SDL_SCANCODE_F11, kKeyF11}, {SDL_SCANCODE_F12, kKeyF12},

    {SDL_SCANCODE_INSERT, kKeyInsert},
    {SDL_SCANCODE_HOME, kKeyHome},
    {SDL_SCANCODE_PAGEUP, kKeyPageUp},
    {SDL_SCANCODE_DELETE, kKeyDelete},
    {SDL_SCANCODE_END, kKeyEnd},
    {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},
    {SDL_SCANCODE_RIGHT, kKeyRight},
    {SDL_SCANCODE_LEFT, kKeyLeft},
    {SDL_SCANCODE_DOWN, kKeyDown},
    {SDL_SCANCODE_UP, kKeyUp},

    {SDL_SCANCODE_KP_DIVIDE, kKeyPadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyPadMultiply},
    {SDL_SCANCODE_KP_MINUS, kKeyPadMinus},
    {SDL_SCANCODE_KP_PLUS, kKeyPadPlus},
    {SDL_SCANCODE_KP_ENTER, kKeyPadEnter},
    {SDL_SCANCODE_KP_PERIOD, kKeyPadPeriod},
    {SDL_SCANCODE_KP_EQUALS, kKeyPadEquals},
    {SDL_SCANCODE_KP_0, kKeyPad0}, {SDL_SCANCODE_KP_1, kKeyPad1},
    {SDL_SCANCODE_KP_2, kKeyPad2}, {SDL_SCANCODE_KP_3, kKeyPad3},
    {SDL_SCANCODE_KP_4, kKeyPad4}, {SDL_SCANCODE_KP_5, kKeyPad5},
    {SDL_SCANCODE_KP_6, kKeyPad6}, {SDL_SCANCODE_KP_7, kKeyPad7},
    {SDL_SCANCODE_KP_8, kKeyPad8}, {SDL_SCANCODE_KP_9, kKeyPad9},

    {SDL_SCANCODE_LCTRL, kKeyLeftControl},
    {SDL_SCANCODE_LSHIFT, kKeyLeftShift},
    {SDL_SCANCODE_LALT, kKeyLeftAlt},
    {SDL_SCANCODE_LGUI, kKeyLeftGui},
    {SDL_SCANCODE_RCTRL, kKeyRightControl},
    {SDL_SCANCODE_RSHIFT, kKeyRightShift},
    {SDL_SCANCODE_RALT, kKeyRightAlt},
    {SDL_SCANCODE_RGUI, kKeyRightGui},
};

}  // namespace

// After a one-time build on the first call, each lookup is a bounds check and one array read.
VundKey OsLinuxKeyForScancode(int scancode) {
  // Built on first use, so no other file's static data is read too early.
  static const std::array<VundKey, SDL_NUM_SCANCODES> table = [] {
    // Every entry starts as None, so a scancode without a row needs no special case.
    std::array<VundKey, SDL_NUM_SCANCODES> t;
    t.fill(kKeyNone);
    // Each row writes its key at its scancode's index; if a scancode were listed twice, the later
    // row would win.
    for (const ScancodeKey& entry : kScancodeKeys) t[entry.scancode] = entry.key;
    return t;
  }();
  // Codes outside SDL's scancode count, negative ones included, give None instead of reading past
  // the table.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return kKeyNone;
  return table[scancode];
}
