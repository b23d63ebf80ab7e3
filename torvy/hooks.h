// The hooks that give a program the engine's failure path: its log and
// fatal-error handlers for the framework's pipeline (debug.h tells the route
// of each family of checks), and the path's stages, which a program that
// links this unit has from its start: the native trace (stack_trace.h) and
// the report (debug_911_on.h), each with its flag.
#pragma once

#include <string>

#include "debug_911_on.h"
#include "stack_trace.h"

// Log callback: prints each line on standard output and keeps it in dbgrecord().
void log_to_debugstring(const std::string& line);
// Prints a line as the log callback does, and keeps nothing.
void ods(const std::string& line);
// Fatal-error handler: logs the framework's message and fails CHECK(0) here.
[[noreturn]] void fatal(const std::string& message);
