// The engine host: the start routine with the frame loop, the one Lua state
// with the game's scripts, live reload and the state a script's calls into
// the engine read and set.
#pragma once

#include <string>

struct lua_State;
class Layer;
enum class GameFile;  // game_files.h

// Start-up, frame loop and shutdown; returns when the window is gone.
void torvy_init(const std::string& title, int width, int height, int argc, const char** argv);
// The status the program ends with: 0, or what a script gave os.exit.
int torvy_exit_status();

void luainit(int argc, const char** argv);
void luashutdown();
// Asks the scripts for their state token and keeps it.
void meltdown();
// A script call from inside the frame's drawing or input failed: the error
// on top of L is logged, the scripts hand over their token, and the failure
// path ends the game; no quit signal cuts it short.
void callback_failed();
// Runs the first of the kind's paths that loads (adaptaload: and runs);
// adaptaload_wrapped runs it through generic_wrap with the platform and the
// arguments. A path before the last that fails is logged with why; the last
// one's message ends the game.
void adaptaload(GameFile kind);
void adaptaload_wrapped(GameFile kind, int argc, const char** argv);

// Asked by the script: the window goes at the end of this frame.
void TriggerExit();
// os.exit from a script: the game ends as with TriggerExit, with that status.
void script_exit(int status);

extern int phys_screenx, phys_screeny;
extern lua_State* L;
extern std::string last_preserved_token;
extern Layer* uilayer;
