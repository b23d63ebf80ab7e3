// What the engine publishes to the game's scripts.
#pragma once

struct lua_State;

// print (to the log) and os.exit (ends the game at the end of the frame).
void replace_standard_functions(lua_State* L);
// Every engine function and class, into the global table; luabind must be open.
void register_script_interface(lua_State* L);

// The replaced print: Lua's print, but one log line.
int print_to_log(lua_State* L);
