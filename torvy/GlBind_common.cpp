// The GL binding's shared core (see GlBind_common.h).
#include "GlBind_common.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Vund/source/Base.h"

std::map<std::string, int> glbind_string_to_enum;
std::map<int, std::string> glbind_enum_to_string;

namespace {

bool g_tables_done = false;
char g_mask_text[17];
GlKeptArray g_kept[GLBIND_KEPT_KINDS];
// Replaced buffers that a glPopClientAttrib may make GL point at again.
struct HeldArray {
  GlClientArray kind;
  GlKeptArray array;
};
std::vector<HeldArray> g_held;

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
  T* buffer = static_cast<T*>(glbind_alloc(n, sizeof(T)));
  *array = buffer;
  if (!buffer) return -1;
  for (int k = 1; k <= n; ++k) buffer[k - 1] = convert(ElementAt(L, index, k));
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
  int64_t cells = 0;
  if (!glbind_mul(n, m, &cells, GLBIND_MAX_BUFFER_BYTES / static_cast<int64_t>(sizeof(T))))
    return -1;
  T* buffer = static_cast<T*>(glbind_alloc(cells, sizeof(T)));
  if (!buffer) return -1;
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
  GLboolean* buffer = static_cast<GLboolean*>(glbind_alloc(n, 1));
  *array = buffer;
  if (!buffer) return -1;
  for (int k = 1; k <= n; ++k) {
    lua_rawgeti(L, index, k);
    buffer[k - 1] = lua_toboolean(L, -1) ? 1 : 0;
    lua_pop(L, 1);
  }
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

GLenum glbind_pointer_pname(GlClientArray kind) {
  static const GLenum kPnames[GLBIND_KEPT_KINDS] = {
      GL_VERTEX_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_POINTER, GL_COLOR_ARRAY_POINTER,
      GL_NORMAL_ARRAY_POINTER, GL_INDEX_ARRAY_POINTER,         GL_EDGE_FLAG_ARRAY_POINTER,
      GL_SELECTION_BUFFER_POINTER, GL_FEEDBACK_BUFFER_POINTER};
  return kPnames[kind];
}

size_t glbind_kept_value_bytes(GlClientArray kind) {
  switch (kind) {
    case GLBIND_EDGEFLAG_ARRAY: return sizeof(GLboolean);
    case GLBIND_SELECT_BUFFER: return sizeof(GLuint);
    case GLBIND_FEEDBACK_BUFFER: return sizeof(GLfloat);
    default: return sizeof(GLdouble);
  }
}

void glbind_keep_array(GlClientArray kind, void* data, int values, int components) {
  GlKeptArray& kept = g_kept[kind];
  free(kept.data);
  kept.data = data;
  kept.values = values;
  kept.components = components > 0 ? components : 1;
  kept.depth = 0;
}

namespace {

void* GlPointer(GlClientArray kind) {
  void* p = nullptr;
  glGetPointerv(glbind_pointer_pname(kind), &p);
  return p;
}

// Only the client arrays are saved by glPushClientAttrib.
int SavedDepth(GlClientArray kind) {
  if (kind >= GLBIND_ARRAY_KINDS) return 0;
  GLint depth = 0;
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  return depth;
}

// A buffer that became GL's at stack depth k can be saved only in levels
// above k; once the stack is no deeper than k nothing can restore it.
void Retire(GlClientArray kind, const GlKeptArray& array, int depth) {
  if (!array.data) return;
  if (array.depth < depth)
    g_held.push_back({kind, array});
  else
    free(array.data);
}

}  // namespace

bool glbind_take_array(GlClientArray kind, void* data, int values, int components) {
  if (GlPointer(kind) != data) {
    free(data);
    return false;
  }
  int depth = SavedDepth(kind);
  Retire(kind, g_kept[kind], depth);
  g_kept[kind] = GlKeptArray{data, values, components > 0 ? components : 1, depth};
  return true;
}

void glbind_client_attrib_popped() {
  GLint depth = 0;
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  for (int k = 0; k < GLBIND_ARRAY_KINDS; ++k) {
    GlClientArray kind = static_cast<GlClientArray>(k);
    void* p = GlPointer(kind);
    GlKeptArray& kept = g_kept[kind];
    if (kept.data == p) continue;
    GlKeptArray restored;
    for (size_t i = 0; i < g_held.size(); ++i) {
      if (g_held[i].kind == kind && g_held[i].array.data == p) {
        restored = g_held[i].array;
        g_held.erase(g_held.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (kept.data) g_held.push_back({kind, kept});
    kept = restored;
  }
  for (int k = 0; k < GLBIND_ARRAY_KINDS; ++k) {
    GlKeptArray& kept = g_kept[k];
    if (kept.depth > depth) kept.depth = depth;
  }
  std::vector<HeldArray> still;
  for (const HeldArray& held : g_held) {
    if (held.array.depth < depth)
      still.push_back(held);
    else
      free(held.array.data);
  }
  g_held.swap(still);
}

const GlKeptArray* glbind_gl_array(GlClientArray kind) {
  void* p = GlPointer(kind);
  if (!p) return nullptr;
  if (g_kept[kind].data == p) return &g_kept[kind];
  for (const HeldArray& held : g_held)
    if (held.kind == kind && held.array.data == p) return &held.array;
  return nullptr;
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

bool glbind_mul(int64_t a, int64_t b, int64_t* out, int64_t cap) {
  int64_t product = 0;
  if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product) || product > cap) return false;
  *out = product;
  return true;
}

void* glbind_alloc(int64_t count, size_t size) {
  int64_t bytes = 0;
  if (count < 0) return nullptr;
  if (!glbind_mul(count > 0 ? count : 1, static_cast<int64_t>(size), &bytes)) return nullptr;
  return calloc(static_cast<size_t>(bytes), 1);
}

int glbind_format_components(GLenum format) {
  switch (format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
    case GL_DEPTH_COMPONENT:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE:
      return 1;
    case GL_LUMINANCE_ALPHA:
      return 2;
    case GL_RGB:
    case GL_BGR_EXT:
      return 3;
    case GL_RGBA:
    case GL_BGRA_EXT:
      return 4;
    default:
      return 0;
  }
}

GlPixelStore glbind_pixel_store(bool pack) {
  GlPixelStore store;
  glGetIntegerv(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT, &store.alignment);
  glGetIntegerv(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH, &store.row_length);
  glGetIntegerv(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS, &store.skip_rows);
  glGetIntegerv(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS, &store.skip_pixels);
  return store;
}

int64_t glbind_pixel_bytes(const GlPixelStore& store, int64_t width, int64_t height,
                           int components, int type_bytes) {
  if (width < 0 || height < 0 || components <= 0 || type_bytes < 0) return -1;
  if (width == 0 || height == 0) return 0;
  // GL's own layout: rows of row_length (or width) pixels padded to the
  // alignment, skip_rows rows and skip_pixels pixels before the first.
  const int64_t kCap = GLBIND_MAX_BUFFER_BYTES;
  int64_t alignment = store.alignment > 0 ? store.alignment : 1;
  int64_t row_pixels = store.row_length > 0 ? store.row_length : width;
  int64_t skip_rows = store.skip_rows > 0 ? store.skip_rows : 0;
  int64_t skip_pixels = store.skip_pixels > 0 ? store.skip_pixels : 0;
  if (row_pixels > kCap || width > kCap || height > kCap || skip_pixels > kCap ||
      skip_rows > kCap)
    return -1;
  int64_t row_bytes = 0, first = 0, last_row = 0;
  if (type_bytes == 0) {
    // Bitmaps: one bit per pixel, rows padded to the alignment in bytes.
    int64_t bits = row_pixels * components;
    row_bytes = ((bits + 8 * alignment - 1) / (8 * alignment)) * alignment;
    first = skip_pixels / 8;
    last_row = (skip_pixels % 8 + width * components + 7) / 8;
  } else {
    int64_t group = static_cast<int64_t>(components) * type_bytes;
    row_bytes = row_pixels * group;
    if (type_bytes < alignment) row_bytes = (row_bytes + alignment - 1) / alignment * alignment;
    first = skip_pixels * group;
    last_row = width * group;
  }
  int64_t rows = 0;
  if (!glbind_mul(skip_rows + height - 1, row_bytes, &rows, kCap)) return -1;
  int64_t total = rows + first + last_row;
  return total > kCap ? -1 : total;
}

int glbind_query_buffer_values(GLenum pname) {
  GLenum count_pname = 0;
  switch (pname) {
    case GL_COMPRESSED_TEXTURE_FORMATS: count_pname = GL_NUM_COMPRESSED_TEXTURE_FORMATS; break;
    case GL_PROGRAM_BINARY_FORMATS: count_pname = GL_NUM_PROGRAM_BINARY_FORMATS; break;
    case GL_SHADER_BINARY_FORMATS: count_pname = GL_NUM_SHADER_BINARY_FORMATS; break;
    default: break;
  }
  int values = 16;
  if (count_pname) {
    GLint n = 0;
    glGetIntegerv(count_pname, &n);
    if (n > 0 && n < (1 << 20) && n + 16 > values) values = n + 16;
  }
  int count = glbind_query_count(pname);
  return count > values ? count : values;
}

bool glbind_has(GlFeature feature) {
  static int known[2] = {-1, -1};
  int& answer = known[feature];
  if (answer < 0) {
    int version = epoxy_gl_version();
    switch (feature) {
      case GLBIND_FEATURE_SHADERS:
        answer = version >= 20;
        break;
      case GLBIND_FEATURE_FRAMEBUFFERS:
        answer = version >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object");
        break;
    }
  }
  return answer != 0;
}

int glbind_missing_error(lua_State* L, const char* name, const char* gl_name) {
  return luaL_error(L, "gl.%s: the GL driver has no %s", name, gl_name);
}

// The common part's wrappers (registered as gl.<name>).
const luaL_Reg glbind_common_functions[] = {
    {nullptr, nullptr},
};

void luaopen_opengl_common(lua_State* L) {
  luaL_openlib(L, "gl", glbind_common_functions, 0);
  lua_settop(L, -2);
}
