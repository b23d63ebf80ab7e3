// The GL binding's main part: the opener of `gl`.
#pragma once

struct lua_State;

// Fills the dictionaries and opens the common and main parts into `gl`;
// the table stays on the stack.
int luaopen_opengl(lua_State* L);
