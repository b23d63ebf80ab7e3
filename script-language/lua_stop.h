/* A stop for every thread of a Lua state, for a host that must end its
 * scripts however they loop: in a coroutine old or new, a plain one or one of
 * the coroutine layer's, a pcall or an error handler that catches each error
 * and goes on, calls nested without end. A hook cannot: Lua's hooks are per
 * thread, a script may set its own (a profiler's debug.sethook), and a pcall
 * catches what the hook raises. */
#ifndef LUA_STOP_H
#define LUA_STOP_H

#include "lua.h"

#ifdef __cplusplus
extern "C" {
#endif

/* From the call on, every thread of L's state raises `message` at each jump
 * back (every loop's), each entry of a Lua function and each return of one,
 * so that none returns as if it had not been stopped: "FILE:LINE: message",
 * with the place the first raise came from (where the script was), the same
 * text for every raise after it. The error is raised as lua_error does but
 * without calling an error handler (a handler is Lua code, and would be
 * stopped in turn), so pcall, xpcall and coroutine.resume return it, and the
 * code that caught it is stopped at its next jump or call. A C function that
 * never returns is not stopped. `message` is kept, not copied. A null message
 * lifts the stop; so does lua_close. Only two stores: safe in a signal
 * handler, also on another OS thread than the one running the state. One
 * state of the process has a stop at a time. */
void lua_stop(lua_State* L, const char* message);

/* For the interpreter loop (stop.patch): the state whose stop is set, null
 * when none, and what a jump, entry or return of one of its threads runs. */
extern struct global_State* volatile lstop_target;
void lstop_reached(lua_State* L);
/* For lua_close (lua_thread_hooks.h): lifts a stop of the closing state. */
void lstop_closed(lua_State* L);

#ifdef __cplusplus
}
#endif

#endif
