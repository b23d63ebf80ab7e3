// Stack tracebacks of the calling Lua code, for scripts.
#pragma once

#include <string>

struct lua_State;

// Lua's traceback, each level whose first local is a table with a "__name"
// marked with that frame name.
std::string debugstack_annotated(lua_State* L);
// One traceback line for the level; a level off the stack fails a check.
std::string get_stack_entry(lua_State* L, int level);
