// The GL binding's shared core (see GlBind_common.h).
#include "GlBind_common.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Vund/source/Base.h"

std::map<std::string, int> glbind_string_to_enum;
std::map<int, std::string> glbind_enum_to_string;

namespace {

bool g_tables_done = false;
char g_mask_text[17];
GlKeptArray g_kept[GLBIND_ARRAY_KINDS];

// Truncates toward zero into [lo, hi]; NaN reads as 0.
int64_t Truncate(lua_Number n, int64_t lo, int64_t hi) {
  if (std::isnan(n)) return 0;
  if (n <= static_cast<lua_Number>(lo)) return lo;
  if (n >= static_cast<lua_Number>(hi)) return hi;
  return static_cast<int64_t>(n);
}

// Numbers wider than 32 bits keep their low bits, like the GL types they
// end up in.
uint32_t LowBits(lua_Number n) {
  return static_cast<uint32_t>(Truncate(n, INT64_MIN / 2, INT64_MAX / 2));
}

lua_Number ElementAt(lua_State* L, int table, int k) {
  lua_rawgeti(L, table, k);
  lua_Number n = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return n;
}

template <typename T, typename Convert>
int ReadArray(lua_State* L, int index, T** array, Convert convert) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  int n = static_cast<int>(lua_objlen(L, index));
  T* buffer = static_cast<T*>(malloc(sizeof(T) * (n > 0 ? n : 1)));
  for (int k = 1; k <= n; ++k) buffer[k - 1] = convert(ElementAt(L, index, k));
  *array = buffer;
  return n;
}

template <typename T, typename Convert>
int ReadArray2(lua_State* L, int index, T** array, int* size, Convert convert) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  *array = nullptr;
  int n = static_cast<int>(lua_objlen(L, index));
  lua_rawgeti(L, index, 1);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return -1;
  }
  int m = static_cast<int>(lua_objlen(L, -1));
  lua_pop(L, 1);
  *size = m;
  size_t cells = static_cast<size_t>(n) * static_cast<size_t>(m);
  T* buffer = static_cast<T*>(malloc(sizeof(T) * (cells > 0 ? cells : 1)));
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, index, i);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      free(buffer);
      return -1;
    }
    int row = lua_gettop(L);
    for (int k = 1; k <= m; ++k)
      buffer[static_cast<size_t>(i - 1) * m + (k - 1)] = convert(ElementAt(L, row, k));
    lua_pop(L, 1);
  }
  *array = buffer;
  return n;
}

GLubyte ToByte(lua_Number n) { return static_cast<GLubyte>(LowBits(n)); }

}  // namespace

void glbind_table(const gl_str_value* rows) {
  if (g_tables_done) return;
  for (const gl_str_value* row = rows; row->name; ++row) {
    if (glbind_string_to_enum.count(row->name)) {
      LOGF("what what %s\n", row->name);
      assert(0);
      abort();
    }
    glbind_string_to_enum[row->name] = static_cast<int>(row->value);
    glbind_enum_to_string.emplace(static_cast<int>(row->value), row->name);
  }
  g_tables_done = true;
}

GLenum get_enum(const char* text, int length) {
  if (length < 0) return ENUM_ERROR;
  auto it = glbind_string_to_enum.find(std::string(text, static_cast<size_t>(length)));
  return it == glbind_string_to_enum.end() ? ENUM_ERROR : static_cast<GLenum>(it->second);
}

GLenum get_gl_enum(lua_State* L, int index) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  if (!text) return ENUM_ERROR;
  GLenum acc = 0;
  size_t start = 0;
  for (;;) {
    // From the second piece on the search skips the piece's first character;
    // it never starts past the end (a trailing comma leaves an empty piece).
    const void* comma =
        start < length ? memchr(text + start, ',', length - start) : nullptr;
    if (!comma) break;
    size_t i = static_cast<const char*>(comma) - text;
    GLenum piece = get_enum(text, static_cast<int>(i));
    if (piece != ENUM_ERROR) acc |= piece;
    text += i + 1;
    length -= i + 1;
    start = 1;
  }
  GLenum last = get_enum(text, static_cast<int>(length));
  if (last != ENUM_ERROR) return acc | last;
  return acc != 0 ? acc : ENUM_ERROR;
}

const char* get_str_gl_enum(GLenum value) {
  auto it = glbind_enum_to_string.find(static_cast<int>(value));
  return it == glbind_enum_to_string.end() ? "ENUM_ERROR" : it->second.c_str();
}

int str2mask(const char* text) {
  // Only bits 0 to 31 exist; digits that would stand for higher bits are
  // dropped rather than shifted out of range.
  size_t length = strlen(text);
  uint32_t mask = 0;
  size_t k = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '0' && text[i] != '1') continue;
    size_t bit = length - 1 - k;
    ++k;
    if (text[i] == '1' && bit < 32) mask |= 1u << bit;
  }
  return static_cast<int>(mask);
}

const char* mask2str(int mask) {
  for (int bit = 15; bit >= 0; --bit) g_mask_text[15 - bit] = (mask >> bit) & 1 ? '1' : '0';
  g_mask_text[16] = '\0';
  return g_mask_text;
}

int get_arrayb(lua_State* L, int index, GLboolean** array) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  int n = static_cast<int>(lua_objlen(L, index));
  GLboolean* buffer = static_cast<GLboolean*>(malloc(n > 0 ? n : 1));
  for (int k = 1; k <= n; ++k) {
    lua_rawgeti(L, index, k);
    buffer[k - 1] = lua_toboolean(L, -1) ? 1 : 0;
    lua_pop(L, 1);
  }
  *array = buffer;
  return n;
}

int get_arrayubyte(lua_State* L, int index, GLubyte** array) {
  return ReadArray(L, index, array, ToByte);
}

int get_arrayus(lua_State* L, int index, GLushort** array) {
  return ReadArray(L, index, array,
                   [](lua_Number n) { return static_cast<GLushort>(LowBits(n)); });
}

int get_arrayui(lua_State* L, int index, GLuint** array) {
  return ReadArray(L, index, array, glbind_to_uint);
}

int get_arrayf(lua_State* L, int index, GLfloat** array) {
  return ReadArray(L, index, array, glbind_to_float);
}

int get_arrayd(lua_State* L, int index, GLdouble** array) {
  return ReadArray(L, index, array, [](lua_Number n) { return static_cast<GLdouble>(n); });
}

int get_array2ubyte(lua_State* L, int index, GLubyte** array, int* size) {
  return ReadArray2(L, index, array, size, ToByte);
}

int get_array2d(lua_State* L, int index, GLdouble** array, int* size) {
  return ReadArray2(L, index, array, size,
                    [](lua_Number n) { return static_cast<GLdouble>(n); });
}

void set_field(lua_State* L, unsigned int index, lua_Number value) {
  lua_pushnumber(L, index);
  lua_pushnumber(L, value);
  lua_settable(L, -3);
}

GLint glbind_to_int(lua_Number n) { return static_cast<GLint>(Truncate(n, INT_MIN, INT_MAX)); }

GLuint glbind_to_uint(lua_Number n) { return LowBits(n); }

int glbind_arg_error(lua_State* L, const char* name) {
  return luaL_error(L, "incorrect argument to function 'gl.%s'", name);
}

int glbind_string_error(lua_State* L, const char* name) {
  return luaL_error(L, "incorrect string argument to function 'gl.%s'", name);
}

int glbind_query_count(GLenum pname) {
  switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
      return 16;
    case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_COLOR:
    case GL_CURRENT_RASTER_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_POSITION:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
    case GL_ACCUM_CLEAR_VALUE:
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_MAP2_GRID_DOMAIN:
    case GL_TEXTURE_ENV_COLOR:
      return 4;
    case GL_CURRENT_NORMAL:
      return 3;
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE:
    case GL_POLYGON_MODE:
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_MAP1_GRID_DOMAIN:
    case GL_MAP2_GRID_SEGMENTS:
      return 2;
    default:
      return 1;
  }
}

void glbind_keep_array(GlClientArray kind, void* data, int values, int components) {
  GlKeptArray& kept = g_kept[kind];
  free(kept.data);
  kept.data = data;
  kept.values = values;
  kept.components = components > 0 ? components : 1;
}

const GlKeptArray& glbind_kept_array(GlClientArray kind) { return g_kept[kind]; }

int glbind_kept_vertices(GlClientArray kind) {
  const GlKeptArray& kept = g_kept[kind];
  return kept.data ? kept.values / kept.components : 0;
}

bool glbind_arrays_hold(GLint last_index) {
  static const GLenum kStates[GLBIND_ARRAY_KINDS] = {
      GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY,
      GL_NORMAL_ARRAY, GL_INDEX_ARRAY,         GL_EDGE_FLAG_ARRAY};
  if (last_index < 0) return true;  // nothing is read
  for (int kind = 0; kind < GLBIND_ARRAY_KINDS; ++kind) {
    if (glIsEnabled(kStates[kind]) &&
        glbind_kept_vertices(static_cast<GlClientArray>(kind)) <= last_index)
      return false;
  }
  return true;
}

// The common part's wrappers (registered as gl.<name>).
const luaL_Reg glbind_common_functions[] = {
    {nullptr, nullptr},
};

void luaopen_opengl_common(lua_State* L) {
  luaL_openlib(L, "gl", glbind_common_functions, 0);
  lua_settop(L, -2);
}
