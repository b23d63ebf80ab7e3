// What the engine publishes to the game's scripts.
#pragma once

#include <string>

struct lua_State;

// print (to the log) and os.exit (ends the game at the end of the frame).
void replace_standard_functions(lua_State* L);
// Every engine function and class, into the global table; luabind must be open.
void register_script_interface(lua_State* L);

// The replaced print: Lua's print, but one log line.
int print_to_log(lua_State* L);

// Engine functions beside the published ones; nothing calls them.
// Calls the script global core__loadfile with the path; a Lua error there
// ends in the failure path.
void loadfile(const std::string& path);
// Logs "stackdump" and then every value on L's stack, each by its type.
void stackDump(lua_State* L);
// x of the 640 x 480 virtual screen in pixels of the window; y likewise.
float cvx(float x);
float cvy(float y);
