// Stack tracebacks of the calling Lua code, for scripts.
#pragma once

#include <string>

struct lua_State;

// Lua's traceback, each level whose first local is a table with a "__name"
// marked with that frame name.
std::string debugstack_annotated(lua_State* L);
// The function the host called a script by (as lua_topointer gives it) and
// the global's name.
struct ScriptCallback {
  const char* name;
  const void* function;
};

// While a script's call into the engine runs: Lua's traceback of the thread
// that made it (a coroutine's own), from the engine's function down to the
// callback, which is named by its global. Empty outside script calls. For
// the failure path: runs no script code and leaves the stack as it was.
std::string script_call_traceback(lua_State* L, const ScriptCallback& callback);
// One traceback line for the level; a level off the stack fails a check.
std::string get_stack_entry(lua_State* L, int level);
// Where the calling script is, as Lua's own error messages begin
// ("data/stage.lua:12: "); empty when the caller is no Lua function.
std::string script_position(lua_State* L);
