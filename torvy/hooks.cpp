// The hooks live apart from the host so that the failure path links without
// the engine around it.
#include "hooks.h"

#include <cstdio>

#include "debug.h"
#include "os.h"

namespace {

// Standard output closed (a pipe whose reader ended, a terminal gone): the
// log drops its lines from then on, and the game goes on.
bool output_lost = false;

}  // namespace

void ods(const std::string& line) {
  if (output_lost) return;
  if (!line.empty() && line.back() == '\n')
    printf("%s", line.c_str());
  else
    puts(line.c_str());
  if (!ferror(stdout)) return;
  output_lost = true;
  fputs("log: standard output is closed, the log's lines are dropped\n", stderr);
}

void log_to_debugstring(const std::string& line) {
  ods(line);
  dbgrecord().Add(line);
}

void fatal(const std::string& message) {
  LOGF("FATAL EXPLOSION OF FAILURE: %s", message.c_str());
  fflush(stdout);
  CHECK(0);
}

void install_failure_path(const ProgramFailureStages& program) {
  LogToFunction(log_to_debugstring, false);
  SetFatalErrorHandler(fatal, false);
  // The report waits for the flags itself: a failure before they are parsed
  // gets its trace and no dump.
  set_failure_stages({program.start, program.note, dumpStackTrace, Prepare911});
  install_crash_signals();
}
