#include "core.h"

#include <cstdio>

#include "debug.h"

const char* const game_platform = "linux";
const char* const game_version = "1.1";
const char* const game_fullname = "Pellin Varrow";
const char* const game_midname = "PellinVarrow";
const char* const game_slug = "pellin";

void log_to_debugstring(const std::string& line) {
  if (!line.empty() && line.back() == '\n')
    printf("%s", line.c_str());
  else
    puts(line.c_str());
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
