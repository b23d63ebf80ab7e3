/* A stop for every thread of a Lua state (lua_stop.h). */
#include "lua_stop.h"

#include <stdio.h>

#include "ldebug.h"
#include "ldo.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"

struct global_State* volatile lstop_target = NULL;

static const char* volatile stop_message = NULL;
/* The first raise's text, for the state it was made for; only the thread
 * that runs the state reads and writes it. */
static struct global_State* where_for = NULL;
static char where[LUA_IDSIZE + 256];

void lua_stop(lua_State* L, const char* message) {
  if (message == NULL) {
    __atomic_store_n(&lstop_target, NULL, __ATOMIC_RELEASE);
    where_for = NULL;
    return;
  }
  __atomic_store_n(&stop_message, message, __ATOMIC_RELAXED);
  __atomic_store_n(&lstop_target, G(L), __ATOMIC_RELEASE);
}

/* The running function's place: its current line, or at its entry (no
 * instruction run yet) the line of its first one. */
static void format_where(lua_State* L, const char* message) {
  CallInfo* ci = L->ci;
  if (!isLua(ci)) {
    snprintf(where, sizeof(where), "%s", message);
    return;
  }
  Proto* p = ci_func(ci)->l.p;
  int pc = (int)(L->savedpc - p->code) - 1;
  if (pc < 0) pc = 0;
  int line = p->lineinfo != NULL && pc < p->sizelineinfo ? p->lineinfo[pc] : 0;
  char source[LUA_IDSIZE];
  luaO_chunkid(source, getstr(p->source), LUA_IDSIZE);
  snprintf(where, sizeof(where), "%s:%d: %s", source, line, message);
}

void lstop_reached(lua_State* L) {
  if (__atomic_load_n(&lstop_target, __ATOMIC_ACQUIRE) != G(L)) return;
  if (where_for != G(L)) {
    format_where(L, __atomic_load_n(&stop_message, __ATOMIC_RELAXED));
    where_for = G(L);
  }
  /* As lua_error, without the error handler and without a collection step
   * (a finaliser's code would be stopped inside it). */
  setsvalue2s(L, L->top, luaS_new(L, where));
  incr_top(L);
  luaD_throw(L, LUA_ERRRUN);
}

void lstop_closed(lua_State* L) {
  if (lstop_target == G(L)) lua_stop(L, NULL);
}
