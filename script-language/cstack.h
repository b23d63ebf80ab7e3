// Coroutines that may yield from anywhere.
//
// A coroutine's body runs on a C stack that is not its resumer's, so
// yielding can leave C frames (pcall, metamethods, for-in iterators,
// table.sort comparators, bound C++ functions) where they are, which stock
// Lua 5.1 refuses. The first coroutines alive on an OS thread each get a
// guarded C stack of their own; more share a few and copy out only the part
// they use when another one needs the stack (see cstack.cpp for why). A Lua error or a C++ exception always ends on the
// stack it was raised on.
//
// Script-side extras: coroutine.create(f [, cstacksize]) (0 the default, a
// negative size gives a plain coroutine with stock Lua's yield limits),
// coroutine.cstacksize([size]) and coroutine.coco = true.
#pragma once

#include <stddef.h>

// AddressSanitizer must be told of every stack switch. g++ marks its builds
// with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define LCS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LCS_ASAN 1
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

#include "lua.h"

// Replaces create, resume, yield, wrap and status in the global table
// `coroutine` (made by the base library) with the stack-switching ones and
// adds the extras.
int lcs_open(lua_State* L);

// The base library with the layer installed: luaL_openlibs is built to call
// this in place of luaopen_base, so every state that opens the standard
// libraries gets it.
int lcs_openbase(lua_State* L);

// The thread of L's state whose code runs now on this OS thread: the
// innermost coroutine being resumed, else the state's main thread. Reads
// only the layer's own record, for the failure path.
lua_State* lcs_running(lua_State* L);

// The smallest C stack a coroutine gets, in bytes: the main thread's.
size_t lcs_stacksize(void);

// Coroutines that hold C frames (started, neither finished nor collected),
// for tests and leak checks.
size_t lcs_livestacks(void);

// How many coroutines of an OS thread get a C stack of their own at once;
// more share a few stacks and copy their frames out when displaced. For
// tests that must reach the shared stacks.
size_t lcs_ownstacks(void);

// Room for the layer's record in front of every lua_State, and the hooks
// Lua calls when it makes a state or thread and when it frees a thread
// (lua_thread_hooks.h).
#if defined(LCS_ASAN)
#define LCS_RECORD_SIZE 80
#else
#define LCS_RECORD_SIZE 48
#endif
void lcs_threadnew(lua_State* L);
void lcs_threadfree(lua_State* L);

#ifdef __cplusplus
}
#endif
