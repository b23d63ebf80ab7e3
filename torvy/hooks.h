// The hooks the host puts into the framework's log and fatal-error pipeline.
#pragma once

#include <string>

// Log callback: prints each line on standard output and keeps it in dbgrecord().
void log_to_debugstring(const std::string& line);
// Prints a line as the log callback does, and keeps nothing.
void ods(const std::string& line);
// Fatal-error handler: ends in the failure path.
[[noreturn]] void fatal(const std::string& message);
