// Operating-system services of the engine: the executable's path, per-user
// folders and debug output. The stack walk and process spawning are declared
// in debug.h with the rest of the failure path.
#pragma once

#include <string>

#include "args.h"

DECLARE_bool(addr2line);

extern std::string directory_delimiter;

void set_exename(int* argc, const char*** argv);
std::string exename();
int exesize();

// These throw std::runtime_error when HOME is not set.
std::string getConfigDirectory();
std::string getDesktopDirectory();
void makeConfigDirectory();

int wrap_mkdir(const std::string& path);
void outputDebugString(const std::string& text);

namespace SignalHandler {
[[noreturn]] void signal_h(int signal_number);
}
