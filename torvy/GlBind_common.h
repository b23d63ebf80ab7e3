// The GL binding's shared core: the enum dictionary, argument conversions,
// table readers, the error texts, the query count table and the kept
// client-array buffers that every `gl` wrapper uses.
#pragma once

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

// One row of an enum name table; a table ends with a row whose name is null.
struct gl_str_value {
  const char* name;  // without "GL_"
  GLenum value;
};

// The result of a name lookup that finds nothing (0xFFFFFFFE as a GLenum).
#define ENUM_ERROR ((GLenum)-2)

// Process-wide dictionaries, filled once by glbind_table.
extern std::map<std::string, int> glbind_string_to_enum;
extern std::map<int, std::string> glbind_enum_to_string;

void glbind_table(const gl_str_value* rows);
GLenum get_enum(const char* text, int length);
// The enum argument at `index`: a name or names joined by commas, OR-ed.
GLenum get_gl_enum(lua_State* L, int index);
// The first name of `value`, or "ENUM_ERROR".
const char* get_str_gl_enum(GLenum value);

// '0'/'1' text to bits and back (low 16 bits, bit 15 first).
int str2mask(const char* text);
const char* mask2str(int mask);

// Table readers: a malloc'd buffer the caller frees; the element count.
int get_arrayb(lua_State* L, int index, GLboolean** array);
int get_arrayubyte(lua_State* L, int index, GLubyte** array);
int get_arrayus(lua_State* L, int index, GLushort** array);
int get_arrayui(lua_State* L, int index, GLuint** array);
int get_arrayf(lua_State* L, int index, GLfloat** array);
int get_arrayd(lua_State* L, int index, GLdouble** array);
// Tables of rows: the row count, or -1 (then no buffer is left).
int get_array2ubyte(lua_State* L, int index, GLubyte** array, int* size);
int get_array2d(lua_State* L, int index, GLdouble** array, int* size);

// Sets t[index] = value for the table t at the top of the stack.
void set_field(lua_State* L, unsigned int index, lua_Number value);

// Number conversions shared by the wrappers: truncation toward zero; values
// outside the type's range (and NaN) are clamped instead of being undefined.
GLint glbind_to_int(lua_Number n);
GLuint glbind_to_uint(lua_Number n);  // as unsigned 32-bit, wrapping negatives
inline GLfloat glbind_to_float(lua_Number n) { return static_cast<GLfloat>(n); }

// The two error texts; they raise a Lua error and do not return.
// `name` is the wrapper's Lua name without "gl.", as "Viewport".
int glbind_arg_error(lua_State* L, const char* name);
int glbind_string_error(lua_State* L, const char* name);

// How many values gl.Get, gl.GetArray and gl.GetConst return for `pname`.
int glbind_query_count(GLenum pname);

// Kept client-array buffers, one per kind, owned by the binding.
enum GlClientArray {
  GLBIND_VERTEX_ARRAY,
  GLBIND_TEXCOORD_ARRAY,
  GLBIND_COLOR_ARRAY,
  GLBIND_NORMAL_ARRAY,
  GLBIND_INDEX_ARRAY,
  GLBIND_EDGEFLAG_ARRAY,
  GLBIND_ARRAY_KINDS
};

struct GlKeptArray {
  void* data = nullptr;  // doubles, or bytes for edge flags
  int values = 0;        // values held
  int components = 1;    // values per vertex
};

// Replaces the kept buffer of `kind` with `data` (malloc'd, `values` long,
// `components` per vertex), releasing the previous one. Call it only after
// the matching pointer call succeeded.
void glbind_keep_array(GlClientArray kind, void* data, int values, int components);
const GlKeptArray& glbind_kept_array(GlClientArray kind);
// Vertices the kept buffer of `kind` holds.
int glbind_kept_vertices(GlClientArray kind);
// True when every client array that is enabled in GL holds vertex
// `last_index`: the draw wrappers refuse a call that would read past a buffer.
bool glbind_arrays_hold(GLint last_index);

// Opening: luaopen_opengl fills the dictionaries and opens the common and
// main parts into `gl`; luaopen_opengl_ext adds the extension part.
void luaopen_opengl_common(lua_State* L);
int luaopen_opengl(lua_State* L);
int luaopen_opengl_ext(lua_State* L);

// The wrapper lists of the common and main parts (null-terminated).
extern const luaL_Reg glbind_common_functions[];
extern const luaL_Reg glbind_main_functions[];
// The enum name table (595 rows and the terminator).
extern const gl_str_value glbind_enum_table[];
