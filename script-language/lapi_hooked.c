/* Lua's API unit with the coroutine layer's thread hooks. */
#include "lua_thread_hooks.h"
#include "lapi.c"
