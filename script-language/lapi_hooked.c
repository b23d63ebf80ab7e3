/* Lua's API unit with the coroutine layer's thread hooks. Its protected
 * calls and loads go through the layer (cstack.cpp), which puts the count of
 * nested C calls back after an error relative to the coroutine's current
 * run: the count a protected call saved may be from an earlier run, and the
 * layer moves a coroutine's count to its resumer's at every resume. */
#include "lua_thread_hooks.h"
#define luaD_pcall lcs_pcall
#define luaD_protectedparser lcs_protectedparser
#include "lapi.c"
