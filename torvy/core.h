// The engine host: the start routine with the frame loop, the game's scripts
// loaded into the one Lua state (script_call's L), live reload and the state
// token kept across it.
#pragma once

#include <string>

class Layer;
enum class GameFile;  // game_files.h

// Start-up, frame loop and shutdown; returns when the window is gone. The
// status the program then ends with is ending.h's torvy_exit_status.
void torvy_init(const std::string& title, int width, int height, int argc, const char** argv);

void luainit(int argc, const char** argv);
void luashutdown();
// Asks the scripts for their state token and keeps it.
void meltdown();
// Runs the first of the kind's paths that loads (adaptaload: and runs);
// adaptaload_wrapped runs it through generic_wrap with the platform and the
// arguments. A path before the last that fails is logged with why; the last
// one's message ends the game.
void adaptaload(GameFile kind);
void adaptaload_wrapped(GameFile kind, int argc, const char** argv);

extern std::string last_preserved_token;
extern Layer* uilayer;
