// The engine host: identity of the game and the hooks it puts into the
// framework's log and fatal-error pipeline.
#pragma once

#include <string>

extern const char* const game_platform;
extern const char* const game_version;
extern const char* const game_fullname;
extern const char* const game_midname;
extern const char* const game_slug;

// Log callback: prints each line on standard output and keeps it in dbgrecord().
void log_to_debugstring(const std::string& line);
// Fatal-error handler: ends in the failure path.
[[noreturn]] void fatal(const std::string& message);
