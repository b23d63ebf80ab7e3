// The GL binding's shared core: the enum dictionary, argument conversions,
// table readers, the error texts and the query count table that every `gl`
// wrapper uses; the kept client-array buffers are GlBind_arrays'.
#pragma once

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

#include "GlBind_arrays.h"
// The openers of `gl`, for code that includes only this header.
#include "GlBind_ext.h"
#include "GlBind_main.h"

// One row of an enum name table; a table ends with a row whose name is null.
struct gl_str_value {
  const char* name;  // without "GL_"
  GLenum value;
};

// The result of a name lookup that finds nothing (0xFFFFFFFE as a GLenum).
#define ENUM_ERROR ((GLenum)-2)

// Process-wide dictionaries, filled once by glbind_table (names are found
// by any string_view, without making a string).
extern std::map<std::string, int, std::less<>> glbind_string_to_enum;
extern std::map<int, std::string> glbind_enum_to_string;

void glbind_table(const gl_str_value* rows);
GLenum get_enum(const char* text, int length);
// The enum argument at `index`: a name or names joined by commas, OR-ed.
GLenum get_gl_enum(lua_State* L, int index);
// The same into *out; false (and ENUM_ERROR) when the argument is no text
// (neither a string nor a number).
bool glbind_enum_arg(lua_State* L, int index, GLenum* out);
// Enum arguments first .. first + n - 1 into `out`: all must be texts (else
// the type error), then any ENUM_ERROR among them is the string error; both
// raise with the wrapper's Lua name `name`.
void glbind_read_enums(lua_State* L, const char* name, int first, int n, GLenum* out);
// The first name of `value`, or "ENUM_ERROR".
const char* get_str_gl_enum(GLenum value);

// '0'/'1' text to bits and back (low 16 bits, bit 15 first).
int str2mask(const char* text);
const char* mask2str(int mask);

// Table readers: a malloc'd buffer the caller frees; the element count.
// When no buffer can be made (memory runs out) the result is -1 and the
// pointer null.
int get_arrayb(lua_State* L, int index, GLboolean** array);
int get_arrayubyte(lua_State* L, int index, GLubyte** array);
int get_arrayus(lua_State* L, int index, GLushort** array);
int get_arrayui(lua_State* L, int index, GLuint** array);
int get_arrayf(lua_State* L, int index, GLfloat** array);
int get_arrayd(lua_State* L, int index, GLdouble** array);
// Tables of rows: the row count, or -1 (then no buffer is left and the
// pointer is null). Rows times row length past the buffer cap give -1.
int get_array2ubyte(lua_State* L, int index, GLubyte** array, int* size);
int get_array2d(lua_State* L, int index, GLdouble** array, int* size);

// Sizes computed from script numbers. No buffer made from them passes this
// many bytes; a size beyond it is refused like a wrong argument.
constexpr int64_t GLBIND_MAX_BUFFER_BYTES = int64_t(1) << 30;
// More names than any script could use in one call (gl.GenTextures, and the
// ranges of gl.GenLists and gl.DeleteLists: GL walks every name of a range).
constexpr int64_t GLBIND_MAX_NAMES = 1 << 20;
// *out = a * b when both are >= 0 and the product is at most `cap`.
bool glbind_mul(int64_t a, int64_t b, int64_t* out, int64_t cap = GLBIND_MAX_BUFFER_BYTES);
// A zero-filled buffer of `count` elements of `size` bytes (the caller frees
// it), or null for a negative count, a total past GLBIND_MAX_BUFFER_BYTES or
// no memory. A count of 0 gives a buffer of one element.
void* glbind_alloc(int64_t count, size_t size);

// Values of one pixel per format: 1 to 4 for the formats the pixel wrappers
// take ("COLOR_INDEX" ... "BGRA_EXT"), 0 for any other value.
int glbind_format_components(GLenum format);

// The pack or unpack settings that decide which bytes GL touches.
struct GlPixelStore {
  GLint alignment = 4;
  GLint row_length = 0;
  GLint skip_rows = 0;
  GLint skip_pixels = 0;
};
GlPixelStore glbind_pixel_store(bool pack);  // asks GL
// A call GL must read or write tightly runs under GlDefaultPixels.
// Bytes from the buffer's start to the last byte GL reads or writes for a
// width x height image of `components` values of `type_bytes` bytes (0 for
// GL_BITMAP: one bit per pixel) under `store`; -1 for negative sizes or
// beyond GLBIND_MAX_BUFFER_BYTES.
int64_t glbind_pixel_bytes(const GlPixelStore& store, int64_t width, int64_t height,
                           int components, int type_bytes);

// True when a width x height rectangle at (x, y) lies within what GL can
// hold: sizes up to the largest viewport, corners no farther out than that
// (drivers compute x + width and the like in ints). Asks GL; a negative size
// is GL's to refuse and passes.
bool glbind_rect_fits(GLint x, GLint y, GLint width, GLint height);

// Values a glGet* output buffer must hold for `pname`: at least 16, more for
// the lists of later GL versions whose length GL answers elsewhere. Asks GL.
int glbind_query_buffer_values(GLenum pname);

// Entry points that the GL driver may lack: libepoxy aborts on a call to a
// missing one, so wrappers ask first (the answer is read once).
enum GlFeature {
  GLBIND_FEATURE_SHADERS,       // GL 2.0: shaders, programs, uniforms, attributes
  GLBIND_FEATURE_FRAMEBUFFERS,  // GL 3.0 or ARB_framebuffer_object
};
bool glbind_has(GlFeature feature);
// Raises "gl.Name: the GL driver has no glEntry"; does not return.
[[noreturn]] int glbind_missing_error(lua_State* L, const char* name, const char* gl_name);

// Sets t[index] = value for the table t at the top of the stack.
void set_field(lua_State* L, unsigned int index, lua_Number value);

// Number conversions shared by the wrappers: truncation toward zero; values
// outside the type's range (and NaN) are clamped instead of being undefined.
GLint glbind_to_int(lua_Number n);
GLuint glbind_to_uint(lua_Number n);  // as unsigned 32-bit, wrapping negatives
inline GLfloat glbind_to_float(lua_Number n) { return static_cast<GLfloat>(n); }

// The number at `index` into *out, as lua_isnumber and lua_tonumber take it
// (numeric strings too); false for any other value.
inline bool glbind_number_at(lua_State* L, int index, lua_Number* out) {
  *out = lua_tonumber(L, index);
  // lua_tonumber gives 0 for what is no number: only then is the type asked.
  return *out != 0 || lua_isnumber(L, index);
}

// The two error texts; they raise a Lua error and do not return (their int,
// as luaL_error's, only lets a lua_CFunction return the call). `name` is the
// wrapper's Lua name without "gl.", as "Viewport".
[[noreturn]] int glbind_arg_error(lua_State* L, const char* name);
[[noreturn]] int glbind_string_error(lua_State* L, const char* name);

// luaL_openlib(L, "gl", functions, 0), each function first passing the text
// gate (a GlContextState::EngineGl): a script's GL calls never see or draw with
// the state a print leaves on. Leaves the gl table on the stack.
void glbind_open(lua_State* L, const luaL_Reg* functions);
// A row of a wrapper that only feeds the primitive a gl.Begin (or a list)
// began, or sets a current value a later draw takes: whatever begins that
// draw passed the gate already, so glbind_open lets these hot calls go
// straight to their function.
luaL_Reg glbind_feeder(const char* name, lua_CFunction function);
luaL_Reg glbind_feeder(const luaL_Reg& row);

// How many values gl.Get, gl.GetArray and gl.GetConst return for `pname`.
int glbind_query_count(GLenum pname);

// Opening: luaopen_opengl (GlBind_main.h) fills the dictionaries and opens
// the common and main parts into `gl`; luaopen_opengl_ext (GlBind_ext.h)
// adds the extension part.
void luaopen_opengl_common(lua_State* L);

// The wrapper lists of the common, main and extension parts (null-terminated).
extern const luaL_Reg glbind_common_functions[];
extern const luaL_Reg glbind_main_functions[];
extern const luaL_Reg glbind_ext_functions[];
// The enum name table (595 rows and the terminator).
extern const gl_str_value glbind_enum_table[];
