/*
 * Maps script key names to engine keys and back through two fixed tables, one for polling and one
 * for UI_Key events, and names the event types. Polling falls back to the name's first byte as a
 * keyboard key; events fall back to letters, digits and the backquote.
 */
#include "key_names.h"

#include <cstring>

#include "debug.h"

namespace {

// One name with its key; in the polling table a key may appear under several names, as left shift
// does.
struct NamedKey {
  const char* name;
  VundKey key;
};

// Names a script polls by.
const NamedKey kPollNames[] = {
    {"arrow_left", kKeyLeft},
    {"arrow_right", kKeyRight},
    {"arrow_up", kKeyUp},
    {"arrow_down", kKeyDown},
    {"enter", kKeyEnter},
    {"mouse_left", kKeyLeftMouseButton},
    {"mouse_right", kKeyRightMouseButton},
    {"mouse_middle", kKeyMiddleMouseButton},
    {"mouse_wheel_up", kKeyMouseWheelUp},
    {"mouse_wheel_down", kKeyMouseWheelDown},
    {"shift", kKeyLeftShift},
    {"shift_left", kKeyLeftShift},
    {"shift_right", kKeyRightShift},
    {"ctrl", kKeyLeftControl},
    {"printscreen", kKeyPrintScreen},
    {"escape", kKeyEscape},
};

// Names UI_Key hands over, besides letters, digits and the backquote.
const NamedKey kEventNames[] = {
    {"mouse_left", kKeyLeftMouseButton},
    {"mouse_right", kKeyRightMouseButton},
    {"mouse_middle", kKeyMiddleMouseButton},
    {"mouse_wheel_up", kKeyMouseWheelUp},
    {"mouse_wheel_down", kKeyMouseWheelDown},
    {"arrow_left", kKeyLeft},
    {"arrow_right", kKeyRight},
    {"arrow_up", kKeyUp},
    {"arrow_down", kKeyDown},
    {"f2", kKeyF2},
    {"delete", kKeyDelete},
    {"printscreen", kKeyPrintScreen},
    {"enter", kKeyEnter},
    {"escape", kKeyEscape},
};

// Indexed by the event type number, 0 to 4.
const char* const kEventTypeNames[] = {"nothing", "release", "press", "press_repeat",
                                       "press_double"};

}  // namespace

VundKey adapt(const std::string& id) {
  CHECK(id.size() > 0);
  // Table names win over the first-byte fallback, so "enter" polls kKeyEnter rather than the 'e'
  // key.
  for (const NamedKey& named : kPollNames)
    if (id == named.name) return named.key;
  // Any other name polls the keyboard key of its first byte only, so "abc" polls 'a'.
  return VundKey(static_cast<signed char>(id[0]), kDeviceKeyboard);
}

std::string script_key_name(const VundKey& key) {
  for (const NamedKey& named : kEventNames)
    if (key == named.key) return named.name;
  if (key.IsKeyboardKey()) {
    int i = key.index;
    // Only lowercase letters, digits and the backquote get one-character names; any other keyboard
    // key gets the empty name.
    if ((i >= 'a' && i <= 'z') || (i >= '0' && i <= '9') || i == '`')
      return std::string(1, char(i));
  }
  return "";
}

std::string key_event_type_name(int type) {
  // Types outside 0 to 4 give the empty name instead of indexing past the table.
  if (type < 0 || type > 4) return "";
  return kEventTypeNames[type];
}
