// Argument readers and result writers the GL binding's three wrapper files
// share (private to the GlBind_ files).
#pragma once

#include "GlBind_common.h"

// Element k of the table at `table` (a positive index) as a number: 0 for
// anything that is no number.
inline lua_Number glbind_element(lua_State* L, int table, int k) {
  lua_rawgeti(L, table, k);
  lua_Number n = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return n;
}

// The enum argument at `index`: text that names something, else the type or
// the string error of gl.`name`.
inline GLenum glbind_read_enum(lua_State* L, const char* name, int index) {
  GLenum e = 0;
  glbind_read_enums(L, name, index, 1, &e);
  return e;
}

// Pushes a new table of the first `count` values.
template <typename T>
void glbind_push_table(lua_State* L, const T* values, int count) {
  lua_createtable(L, count > 0 ? count : 0, 0);
  for (int i = 0; i < count; ++i) set_field(L, static_cast<unsigned>(i + 1), values[i]);
}

// Short forms of the number conversions, for the rows' GL calls.
inline GLint I(lua_Number n) { return glbind_to_int(n); }
inline GLuint U(lua_Number n) { return glbind_to_uint(n); }
inline GLfloat F(lua_Number n) { return glbind_to_float(n); }
