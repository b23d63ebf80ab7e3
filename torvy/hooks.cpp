// The hooks live apart from the host so that the failure path links without
// the engine around it.
#include "hooks.h"

#include <cstdio>

#include "debug.h"

void ods(const std::string& line) {
  if (!line.empty() && line.back() == '\n')
    printf("%s", line.c_str());
  else
    puts(line.c_str());
}

void log_to_debugstring(const std::string& line) {
  ods(line);
  std::deque<std::string>& record = dbgrecord();
  record.push_back(line);
  if (record.size() > kDbgRecordLines) record.pop_front();
}

void fatal(const std::string& message) {
  LOGF("FATAL EXPLOSION OF FAILURE: %s", message.c_str());
  fflush(stdout);
  CHECK(0);
  HandleFailure(__FILE__, __LINE__);
}
