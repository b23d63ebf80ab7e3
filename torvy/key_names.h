// The scripts' names of keys, both ways, and the names of key event types.
#pragma once

#include <string>

#include "Vund/source/Keys.h"

// The key a script name polls; an empty name fails a check.
VundKey adapt(const std::string& id);
// The name UI_Key hands a script for the key; empty for keys without one.
std::string script_key_name(const VundKey& key);
// "nothing", "release", "press", "press_repeat", "press_double"; else "".
std::string key_event_type_name(int type);
