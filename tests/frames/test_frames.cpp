/*
 * Provides the one shared log that test frames write to and tests read and clear.
 */
#include "test_frames.h"

std::vector<std::string>& FrameLog() {
  static std::vector<std::string> log;
  return log;
}
