// The hooks live apart from the host so that the failure path links without
// the engine around it.
#include "hooks.h"

#include <cstdio>

#include "debug.h"

namespace {

// Put in during static initialisation, so that a failure before the flags
// are parsed still gets its trace (the report waits for the flags itself).
bool InstallFailureStages() {
  set_failure_trace(dumpStackTrace);
  set_failure_report(Prepare911);
  return true;
}

bool failure_stages_installed = InstallFailureStages();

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
