/* Lua's per-thread hooks, set for the coroutine layer: every lua_State
 * carries the layer's record just below it (LUAI_EXTRASPACE), zeroed when
 * the state or thread is made and discarded when the collector frees the
 * thread; and the state's close, which lifts its stop (lua_stop.h). luaconf.h defines the hooks unconditionally, so the two Lua units
 * that use them (lapi.c, lstate.c) are compiled through wrappers that
 * include this first; luaconf.h's include guard then keeps these. */
#ifndef LUA_THREAD_HOOKS_H
#define LUA_THREAD_HOOKS_H

#include "cstack.h"
#include "lua_stop.h"

#undef LUAI_EXTRASPACE
#define LUAI_EXTRASPACE LCS_RECORD_SIZE
#undef luai_userstateopen
#define luai_userstateopen(L) lcs_threadnew(L)
#undef luai_userstatethread
#define luai_userstatethread(L, L1) lcs_threadnew(L1)
#undef luai_userstatefree
#define luai_userstatefree(L) lcs_threadfree(L)
#undef luai_userstateclose
#define luai_userstateclose(L) lstop_closed(L)

#endif
