/*
 * Defines the game's identity strings; get_mid_name copies the mid name into a std::string.
 */
#include "game.h"

const char* const game_platform = "linux";
const char* const game_version = "1.1";
const char* const game_fullname = "Pellin Varrow";
const char* const game_midname = "PellinVarrow";
const char* const game_slug = "pellin";

std::string get_mid_name() { return game_midname; }
