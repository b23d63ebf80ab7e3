// What the engine publishes to the game's scripts, opened from one list.
#pragma once

#include <string>

struct lua_State;

// Opens the whole interface into a new state, in the order that
// script_interface.cpp lists it: Lua's libraries, gl, the replaced standard
// functions, luabind, then every engine function and class as a global.
void open_script_interface(lua_State* L);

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
