/* Lua's state unit with the coroutine layer's thread hooks. */
#include "lua_thread_hooks.h"
#include "lstate.c"

/* What this unit allocates in front of every lua_State, so the layer can
 * check that it was compiled alike (the record's size depends on the
 * sanitizer). */
const size_t lcs_lua_record_size = LUAI_EXTRASPACE;
