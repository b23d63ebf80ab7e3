// The hooks that give a program the engine's failure path, put in by one
// call at its start: its log and fatal-error handlers for the framework's
// pipeline (debug.h tells the route of each family of checks), the path's
// stages with the native trace (stack_trace.h) and the report
// (debug_911_on.h), each with its flag, and the crash signals (os.h).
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

// What a program adds to the failure path; null: nothing.
struct ProgramFailureStages {
  void (*start)();  // FailureStages::start: the host holds its quit signals
  void (*note)();   // FailureStages::note: the host's script position
};
// The whole failure path, first thing at a program's start (main,
// torvy_init), so that every later failure takes it: the log (ods and
// dbgrecord) and fatal-error handlers, the stages in HandleFailure's order
// (the program's start and note, the native trace, the report), and the
// crash signals' handler (install_crash_signals).
void install_failure_path(const ProgramFailureStages& program);
