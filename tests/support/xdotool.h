// X input injected with xdotool on the test's display.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

// Runs xdotool with args. Xvfb now and then refuses a connection that follows
// another's close; xdotool has then done nothing and runs again (five times
// at most).
ChildResult RunXdotool(const std::vector<std::string>& args);
