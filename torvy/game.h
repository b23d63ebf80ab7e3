// The game's identity: its names, and the platform name the stage script is
// handed and the crash reporter is told.
#pragma once

#include <string>

extern const char* const game_platform;
extern const char* const game_version;
extern const char* const game_fullname;
extern const char* const game_midname;
extern const char* const game_slug;

// GetMidName: game_midname for a script.
std::string get_mid_name();
