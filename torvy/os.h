// Operating-system services of the engine: the executable's path, per-user
// folders, debug output, and the signals the engine catches. A crash signal
// (kCrashSignals in os.cpp: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, on a
// stack of their own) is handed to the failure path, so a crash's report
// names this file; a broken pipe only fails the write.
#pragma once

#include <string>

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

// The handlers of the crash signals and of a broken pipe; for
// install_failure_path (hooks.h), at the program's start.
void install_crash_signals();

// A crash signal's handler: the failure path without its native trace.
namespace SignalHandler {
[[noreturn]] void signal_h(int signal_number);
}
