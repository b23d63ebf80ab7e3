// Coroutines on C stacks of their own.
//
// Each coroutine runs its body inside lua_pcall on a private, guard-paged
// C stack; yielding switches back to the resumer's stack and leaves the
// coroutine's C frames where they are. Scripts may therefore yield from
// inside pcall, metamethods, for-in iterators, table.sort comparators and
// bound C++ functions, which stock Lua 5.1 refuses. A Lua error or a C++
// exception always ends on the stack it was raised on.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#include "lua.h"

// Replaces create, resume, yield, wrap and status in the global table
// `coroutine` (made by the base library) with the stack-switching ones.
int lcs_open(lua_State* L);

// The base library with the layer installed: luaL_openlibs is built to call
// this in place of luaopen_base, so every state that opens the standard
// libraries gets it.
int lcs_openbase(lua_State* L);

// Usable bytes of each coroutine's C stack (a guard page lies below).
size_t lcs_stacksize(void);

// Coroutine C stacks currently mapped, for tests and leak checks.
size_t lcs_livestacks(void);

#ifdef __cplusplus
}
#endif
