// The scripts' key names, both ways.
#include <gtest/gtest.h>

#include "torvy/key_names.h"

namespace {

// Each poll name maps through adapt to one key. A name outside the list falls back to the key of
// its first character: "space" gives 's' and "f2" gives 'f'. "A" keeps its upper-case character
// rather than mapping to 'a'.
TEST(KeyNames, PollNamesGiveTheirKeys) {
  const struct {
    const char* name;
    VundKey key;
  } cases[] = {
      {"arrow_left", kKeyLeft},       {"arrow_right", kKeyRight},
      {"arrow_up", kKeyUp},           {"arrow_down", kKeyDown},
      {"enter", kKeyEnter},           {"escape", kKeyEscape},
      {"mouse_left", VundKey(306, -1)}, {"mouse_right", VundKey(307, -1)},
      {"mouse_middle", VundKey(308, -1)}, {"mouse_wheel_up", VundKey(304, -1)},
      {"mouse_wheel_down", VundKey(305, -1)}, {"shift", kKeyLeftShift},
      {"shift_left", kKeyLeftShift},  {"shift_right", kKeyRightShift},
      {"ctrl", kKeyLeftControl},      {"printscreen", kKeyPrintScreen},
      // Any other name: the key of its first character.
      {"a", VundKey('a', -1)},        {"A", VundKey('A', -1)},
      {"space", VundKey('s', -1)},    {"5", VundKey('5', -1)},
      {"f2", VundKey('f', -1)},
  };
  for (const auto& c : cases) EXPECT_EQ(adapt(c.name), c.key) << c.name;
}

// script_key_name is the reverse, but only for a fixed set. Besides the listed misses, a named
// index on joystick device 0, derived keys such as kKeyEitherShift, kKeyNone and keys like F1 or
// upper-case 'A' all give an empty name.
TEST(KeyNames, EventNamesOfKeys) {
  const struct {
    VundKey key;
    const char* name;
  } cases[] = {
      {VundKey(306, -1), "mouse_left"}, {VundKey(305, -1), "mouse_wheel_down"},
      {kKeyLeft, "arrow_left"},         {kKeyDown, "arrow_down"},
      {VundKey('q', -1), "q"},          {VundKey('0', -1), "0"},
      {VundKey('`', -1), "`"},          {kKeyF2, "f2"},
      {kKeyDelete, "delete"},           {kKeyPrintScreen, "printscreen"},
      {kKeyEnter, "enter"},             {kKeyEscape, "escape"},
      // No name: other keys, the same index on a joystick, None.
      {kKeyF1, ""},                     {kKeyLeftShift, ""},
      {VundKey('A', -1), ""},           {VundKey(' ', -1), ""},
      {VundKey('a', 0), ""},            {VundKey(kKeyLeft.index, 0), ""},
      {kKeyNone, ""},                   {kKeyEitherShift, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(script_key_name(c.key), c.name) << c.key.index << "," << c.key.device;
}

// Type codes 0 to 4 index the name list. 5 and -1, just outside it, give an empty string.
TEST(KeyNames, EventTypes) {
  const char* names[] = {"nothing", "release", "press", "press_repeat", "press_double"};
  for (int type = 0; type < 5; type++) EXPECT_EQ(key_event_type_name(type), names[type]);
  EXPECT_EQ(key_event_type_name(5), "");
  EXPECT_EQ(key_event_type_name(-1), "");
}

}  // namespace
