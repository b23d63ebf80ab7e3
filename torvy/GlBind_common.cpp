// The GL binding's shared core (see GlBind_common.h).
#include "GlBind_common.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GlBind_readers.h"
#include "GlBind_rows.h"
#include "Vund/source/Base.h"
#include "Vund/source/GlContextState.h"

// Filled by glbind_table. The transparent std::less<> comparator lets get_enum look a name up by
// std::string_view without building a std::string.
std::map<std::string, int, std::less<>> glbind_string_to_enum;
// Filled with emplace, so when two names share a value the name added first is the one
// get_str_gl_enum answers.
std::map<int, std::string> glbind_enum_to_string;

namespace {

// Set once glbind_table has run: later calls return at once, and the enum cache stores entries
// only after this is set.
bool g_tables_done = false;
// 16 binary digits plus the terminator. mask2str returns this static buffer, so each call
// overwrites the text of the one before.
char g_mask_text[17];

// Truncates toward zero into [lo, hi]; NaN reads as 0.
int64_t Truncate(lua_Number n, int64_t lo, int64_t hi) {
  // NaN is tested first because every comparison with NaN is false, so it would reach the cast.
  // Examples: Truncate(3.9, 0, 10) is 3, Truncate(-2.5, -10, 10) is -2, and Truncate(1e300, 0, 10)
  // is 10.
  if (std::isnan(n)) return 0;
  if (n <= static_cast<lua_Number>(lo)) return lo;
  if (n >= static_cast<lua_Number>(hi)) return hi;
  return static_cast<int64_t>(n);
}

// Numbers wider than 32 bits keep their low bits, like the GL types they
// end up in.
uint32_t LowBits(lua_Number n) {
  // The clamp to half the int64 range keeps the cast to int64 defined, and the cast to uint32_t
  // then keeps the low 32 bits. For example, 4294967297 gives 1 and -1 gives 0xFFFFFFFF.
  return static_cast<uint32_t>(Truncate(n, INT64_MIN / 2, INT64_MAX / 2));
}

// Reads elements 1..lua_objlen of the table at `index` into a new buffer that the caller frees,
// and returns the count. It returns -1, with *array null, only when allocation fails. A relative
// index is made absolute so it still names the table if values are pushed while reading, and
// pseudo-indices at or below LUA_REGISTRYINDEX are left as they are.
template <typename T, typename Convert>
int ReadArray(lua_State* L, int index, T** array, Convert convert) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  // An empty table gives n = 0, yet glbind_alloc still returns a one-element buffer, so *array is
  // non-null and the caller frees it as usual.
  int n = static_cast<int>(lua_objlen(L, index));
  T* buffer = static_cast<T*>(glbind_alloc(n, sizeof(T)));
  *array = buffer;
  if (!buffer) return -1;
  for (int k = 1; k <= n; ++k) buffer[k - 1] = convert(glbind_element(L, index, k));
  return n;
}

// Reads a table of rows into one row-major buffer and returns the row count, with *size set to the
// column count, which is taken from row 1. Example: {{1,2,3},{4,5,6}} gives n = 2, m = 3 and a
// buffer of 1 2 3 4 5 6. Past row 1, only the first m values of each row are read.
template <typename T, typename Convert>
int ReadArray2(lua_State* L, int index, T** array, int* size, Convert convert) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  *array = nullptr;
  int n = static_cast<int>(lua_objlen(L, index));
  // Element 1 must be a table. An empty outer table fails here too, because element 1 is nil, so
  // ReadArray2 never returns 0 rows.
  lua_rawgeti(L, index, 1);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return -1;
  }
  int m = static_cast<int>(lua_objlen(L, -1));
  lua_pop(L, 1);
  *size = m;
  int64_t cells = 0;
  // Refuses a product that would need more than the byte cap, before anything is allocated.
  if (!glbind_mul(n, m, &cells, GLBIND_MAX_BUFFER_BYTES / static_cast<int64_t>(sizeof(T))))
    return -1;
  T* buffer = static_cast<T*>(glbind_alloc(cells, sizeof(T)));
  if (!buffer) return -1;
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, index, i);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      // A row that is not a table frees the partial buffer, and *array is left null.
      free(buffer);
      return -1;
    }
    int row = lua_gettop(L);
    for (int k = 1; k <= m; ++k)
      buffer[static_cast<size_t>(i - 1) * m + (k - 1)] = convert(glbind_element(L, row, k));
    lua_pop(L, 1);
  }
  *array = buffer;
  return n;
}

// Keeps the low 8 bits: 256 gives 0 and -1 gives 255.
GLubyte ToByte(lua_Number n) { return static_cast<GLubyte>(LowBits(n)); }

}  // namespace

// Rows end at the first row whose name is null. A name given twice logs the name and aborts the
// process, so a table with duplicate names cannot load. Only the first call has any effect.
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

// The text need not be terminated, since only `length` bytes are compared. A negative length names
// nothing.
GLenum get_enum(const char* text, int length) {
  if (length < 0) return ENUM_ERROR;
  auto it = glbind_string_to_enum.find(std::string_view(text, static_cast<size_t>(length)));
  return it == glbind_string_to_enum.end() ? ENUM_ERROR : static_cast<GLenum>(it->second);
}

namespace {

// The value of an enum argument's whole text (names joined by commas OR-ed).
GLenum EnumOfText(const char* text, size_t length) {
  // Splits the text at commas and ORs together the values of the pieces that name something.
  // Pieces that name nothing are skipped. Example: if "X" is 1 and "Y" is 4, then "X,Y" gives 5
  // and "X,nonsense" gives 1. When no piece names anything, the result is ENUM_ERROR.
  GLenum acc = 0;
  size_t start = 0;
  for (;;) {
    // From the second piece on the search skips the piece's first character;
    // it never starts past the end (a trailing comma leaves an empty piece).
    const void* comma =
        start < length ? memchr(text + start, ',', length - start) : nullptr;
    if (!comma) break;
    // The index of the comma is also the length of the current piece.
    size_t i = static_cast<const char*>(comma) - text;
    GLenum piece = get_enum(text, static_cast<int>(i));
    if (piece != ENUM_ERROR) acc |= piece;
    // Moves past the piece and its comma, so `text` starts the next piece.
    text += i + 1;
    length -= i + 1;
    start = 1;
  }
  // The last piece is whatever follows the final comma, or the whole text when there is no comma.
  GLenum last = get_enum(text, static_cast<int>(length));
  if (last != ENUM_ERROR) return acc | last;
  return acc != 0 ? acc : ENUM_ERROR;
}

// Scripts pass names as Lua strings, which are interned: the same name is
// the same bytes at the same address call after call. Texts already looked
// up are kept by that address; a hit counts only when the text kept is the
// one there now (a collected string's memory may hold another one).
struct EnumCacheEntry {
  // The address of the Lua string's bytes when it was stored. Null in a slot never used, so such a
  // slot never matches.
  const char* address = nullptr;
  size_t length = 0;
  GLenum value = ENUM_ERROR;
  // A copy of the text, compared on a hit so that a new string at a reused address is not mistaken
  // for the stored one.
  char text[44];  // longer texts are looked up each time
};
// 256 slots. The slot is chosen by the top 8 bits of the hash.
constexpr int kEnumCacheBits = 8;
EnumCacheEntry g_enum_cache[1 << kEnumCacheBits];

}  // namespace

// Returns false only when the argument has no string form (lua_tolstring accepts strings and
// numbers). A text that names nothing still returns true, with *out set to ENUM_ERROR, so callers
// can tell a wrong type from an unknown name.
bool glbind_enum_arg(lua_State* L, int index, GLenum* out) {
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  if (!text) {
    *out = ENUM_ERROR;
    return false;
  }
  // A multiplicative hash of the text's address: the top kEnumCacheBits bits of the 64-bit product
  // pick the slot, so nearby addresses spread over different slots.
  uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text)) * 0x9E3779B97F4A7C15u;
  EnumCacheEntry& entry = g_enum_cache[hash >> (64 - kEnumCacheBits)];
  // An entry is stored only when its length fits `text`, so equal lengths keep the memcmp inside
  // the entry's copy.
  if (entry.address == text && entry.length == length && memcmp(entry.text, text, length) == 0) {
    *out = entry.value;
    return true;
  }
  *out = EnumOfText(text, length);
  // A text that names nothing is a script's mistake and not worth a place.
  if (*out != ENUM_ERROR && length <= sizeof(entry.text) && g_tables_done) {
    entry.address = text;
    entry.length = length;
    entry.value = *out;
    memcpy(entry.text, text, length);
  }
  return true;
}

// Gives ENUM_ERROR both for an argument that is no text and for one that names nothing.
GLenum get_gl_enum(lua_State* L, int index) {
  GLenum value = ENUM_ERROR;
  glbind_enum_arg(L, index, &value);
  return value;
}

// Each of the n arguments is read before anything is raised: the `&& texts` order makes the call
// run even after a failure. A wrong type then raises the general argument error ahead of any
// unknown name.
void glbind_read_enums(lua_State* L, const char* name, int first, int n, GLenum* out) {
  bool texts = true;
  for (int i = 0; i < n; ++i) texts = glbind_enum_arg(L, first + i, &out[i]) && texts;
  if (!texts) glbind_arg_error(L, name);
  for (int i = 0; i < n; ++i)
    if (out[i] == ENUM_ERROR) glbind_string_error(L, name);
}

// The returned pointer is into the map's string and stays valid while that entry exists. A value
// with no name gives the text "ENUM_ERROR".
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
  // The leftmost digit is the highest bit. For example, "101" sets bits 2 and 0 and gives 5.
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '0' && text[i] != '1') continue;
    size_t bit = length - 1 - k;
    ++k;
    if (text[i] == '1' && bit < 32) mask |= 1u << bit;
  }
  // A mask with bit 31 set comes back as a negative int.
  return static_cast<int>(mask);
}

// Writes the low 16 bits, most significant first. For example, 5 gives "0000000000000101". Higher
// bits are not shown.
const char* mask2str(int mask) {
  for (int bit = 15; bit >= 0; --bit) g_mask_text[15 - bit] = (mask >> bit) & 1 ? '1' : '0';
  g_mask_text[16] = '\0';
  return g_mask_text;
}

// Uses Lua truth: every value but nil and false reads as 1, so the number 0 reads as true. An
// empty table still gets a one-byte buffer.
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

// The table must be on top of the stack before the call. After the key and value are pushed it
// sits at -3, and lua_settable pops both.
void set_field(lua_State* L, unsigned int index, lua_Number value) {
  lua_pushnumber(L, index);
  lua_pushnumber(L, value);
  lua_settable(L, -3);
}

// Clamps instead of wrapping: 3e9 gives INT_MAX and -3e9 gives INT_MIN, while glbind_to_uint keeps
// low bits.
GLint glbind_to_int(lua_Number n) { return static_cast<GLint>(Truncate(n, INT_MIN, INT_MAX)); }

GLuint glbind_to_uint(lua_Number n) { return LowBits(n); }

// luaL_error raises and never returns, though its declaration does not say so.
int glbind_arg_error(lua_State* L, const char* name) {
  luaL_error(L, "incorrect argument to function 'gl.%s'", name);
  abort();
}

int glbind_string_error(lua_State* L, const char* name) {
  luaL_error(L, "incorrect string argument to function 'gl.%s'", name);
  abort();
}

// The number of values glGet answers for `pname`. Any pname not listed counts as 1, including
// vector parameters that are missing from the list.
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

// Refuses negative factors, a product that overflows int64, and a product above `cap`. On refusal,
// *out is left as it was.
bool glbind_mul(int64_t a, int64_t b, int64_t* out, int64_t cap) {
  int64_t product = 0;
  if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product) || product > cap) return false;
  *out = product;
  return true;
}

// The memory is zero-filled by calloc and freed with free. A count of 0 still allocates one
// element (for example, 8 bytes for a double), so callers get null only on a negative count, a
// size over the cap, or a failed allocation.
void* glbind_alloc(int64_t count, size_t size) {
  int64_t bytes = 0;
  if (count < 0) return nullptr;
  if (!glbind_mul(count > 0 ? count : 1, static_cast<int64_t>(size), &bytes)) return nullptr;
  return calloc(static_cast<size_t>(bytes), 1);
}

// The number of components per pixel of a pixel format. A format not listed gives 0, which callers
// treat as an unknown format.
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

// Reads GL's current pack settings (for reads from GL) or unpack settings (for writes to GL)
// through four queries, so it must be called where GL answers queries.
GlPixelStore glbind_pixel_store(bool pack) {
  GlPixelStore store;
  glGetIntegerv(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT, &store.alignment);
  glGetIntegerv(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH, &store.row_length);
  glGetIntegerv(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS, &store.skip_rows);
  glGetIntegerv(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS, &store.skip_pixels);
  return store;
}

// Gives -1 for invalid or over-cap input and 0 for an empty image. Example: a 3 x 2 RGBA float
// image with alignment 4 and no row length or skips gives group 16, row_bytes 48 and rows 48, for
// a total of 96. As a bitmap, width 10, height 3, alignment 1 gives row_bytes 2, rows 4 and
// last_row 2, for a total of 6.
int64_t glbind_pixel_bytes(const GlPixelStore& store, int64_t width, int64_t height,
                           int components, int type_bytes) {
  if (width < 0 || height < 0 || components <= 0 || type_bytes < 0) return -1;
  if (width == 0 || height == 0) return 0;
  // GL's own layout: rows of row_length (or width) pixels padded to the
  // alignment, skip_rows rows and skip_pixels pixels before the first.
  const int64_t kCap = GLBIND_MAX_BUFFER_BYTES;
  // Zero or negative store values fall back to GL's meaning: alignment 1, rows as wide as the
  // image, and no skips.
  int64_t alignment = store.alignment > 0 ? store.alignment : 1;
  int64_t row_pixels = store.row_length > 0 ? store.row_length : width;
  int64_t skip_rows = store.skip_rows > 0 ? store.skip_rows : 0;
  int64_t skip_pixels = store.skip_pixels > 0 ? store.skip_pixels : 0;
  // Each term is held to the cap before it is multiplied.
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
    // GL pads a row only when the element size is below the alignment. Example: RGB unsigned
    // bytes, width 5, alignment 4 gives a 15-byte row that is padded to 16.
    if (type_bytes < alignment) row_bytes = (row_bytes + alignment - 1) / alignment * alignment;
    first = skip_pixels * group;
    last_row = width * group;
  }
  int64_t rows = 0;
  // Only the rows before the last need full padded strides. The last row needs just its own
  // pixels, in last_row.
  if (!glbind_mul(skip_rows + height - 1, row_bytes, &rows, kCap)) return -1;
  int64_t total = rows + first + last_row;
  return total > kCap ? -1 : total;
}

// A negative width or height passes the check, leaving GL to refuse the call. The coordinates may
// be as far from the origin as the largest viewport, on either side.
bool glbind_rect_fits(GLint x, GLint y, GLint width, GLint height) {
  if (width < 0 || height < 0) return true;
  // Room for any answer, starting at -1, so a query GL refuses leaves a negative value that is
  // recognised below.
  GLint dims[16] = {-1, -1};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  // No answer: GL is between glBegin and glEnd and refuses the pixel call too.
  if (dims[0] < 0 || dims[1] < 0) return true;
  auto within = [](int64_t v, int64_t bound) { return v >= -bound && v <= bound; };
  return width <= dims[0] && height <= dims[1] && within(x, dims[0]) && within(y, dims[1]);
}

// Sizes the buffer for a glGet of `pname`: at least 16 values. For the lists GL counts, it is the
// reported count plus 16, counted only when the count lies between 1 and 2^20. It is never smaller
// than glbind_query_count.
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

// Each feature's answer is computed once and kept for the rest of the process. epoxy_gl_version
// gives major * 10 + minor, so GL 2.1 reads as 21.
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
  luaL_error(L, "gl.%s: the GL driver has no %s", name, gl_name);
  abort();
}

// ---- The common part's wrappers ----
//
// Each family is one routine driven by a table of rows, and each row its own
// Lua function (GlBind_rows.h). Lua is built as C, so a raised error
// long-jumps: buffers are freed before raising, and no C++ object with a
// destructor lives across a raise.

namespace {

// Raises the argument error when the value at `index` is not a number as glbind_number_at reads
// it.
lua_Number ReadNumber(lua_State* L, const char* name, int index) {
  lua_Number n = 0;
  if (!glbind_number_at(L, index, &n)) glbind_arg_error(L, name);
  return n;
}

// A mask given as a text of '0' and '1' or as a number, told by Lua type.
GLuint ReadMask(lua_State* L, const char* name, int index) {
  // Example: "11111111" gives 255. A number keeps its low 32 bits, so -1 sets every bit.
  if (lua_type(L, index) == LUA_TSTRING) return static_cast<GLuint>(str2mask(lua_tostring(L, index)));
  if (lua_type(L, index) == LUA_TNUMBER) return glbind_to_uint(lua_tonumber(L, index));
  glbind_arg_error(L, name);
}

// Values a parameter takes, from its looked-up value (names joined by commas
// may make any value, so the text is never consulted).
struct ValueCount {
  GLenum pname;
  int count;
};
// A parameter that is not listed takes one value.
template <size_t N>
int CountOf(const ValueCount (&counts)[N], GLenum pname) {
  for (const ValueCount& c : counts)
    if (c.pname == pname) return c.count;
  return 1;
}

// Colours and the position take four values and the spot direction takes three. Any other light
// parameter is a single number.
constexpr ValueCount kLightCounts[] = {
    {GL_AMBIENT, 4}, {GL_DIFFUSE, 4}, {GL_SPECULAR, 4}, {GL_POSITION, 4}, {GL_SPOT_DIRECTION, 3}};
constexpr ValueCount kLightModelCounts[] = {{GL_LIGHT_MODEL_AMBIENT, 4}};
constexpr ValueCount kMaterialCounts[] = {{GL_AMBIENT, 4},  {GL_DIFFUSE, 4},
                                      {GL_SPECULAR, 4}, {GL_EMISSION, 4},
                                      {GL_AMBIENT_AND_DIFFUSE, 4}, {GL_COLOR_INDEXES, 3}};
constexpr ValueCount kTexEnvCounts[] = {{GL_TEXTURE_ENV_COLOR, 4}};
constexpr ValueCount kFogCounts[] = {{GL_FOG_COLOR, 4}};

// Room for any parameter vector GL reads or writes; unused values stay 0.
constexpr int kVectorValues = 16;

// -- Calls without arguments --

struct NoArgRow {
  const char* name;
  void (*call)();
};
// Calls the row's function and returns no values to Lua.
int RunNoArg(lua_State*, const NoArgRow& row) {
  row.call();
  return 0;
}
constexpr NoArgRow kNoArgs[] = {
    {"PushMatrix", [] { glPushMatrix(); }}, {"PopMatrix", [] { glPopMatrix(); }},
    {"LoadIdentity", [] { glLoadIdentity(); }}, {"Flush", [] { glFlush(); }},
    {"Finish", [] { glFinish(); }},
};

// -- Enum setters --

struct EnumRow {
  const char* name;
  int args;
  void (*call)(const GLenum* e);
};
// Three names is the most that any enum row takes (StencilOp). Every name is checked before GL is
// called.
int RunEnum(lua_State* L, const EnumRow& row) {
  GLenum e[3];
  glbind_read_enums(L, row.name, 1, row.args, e);
  row.call(e);
  return 0;
}
constexpr EnumRow kEnumSetters[] = {
    {"Clear", 1, [](const GLenum* e) { glClear(e[0]); }},
    {"CullFace", 1, [](const GLenum* e) { glCullFace(e[0]); }},
    {"DepthFunc", 1, [](const GLenum* e) { glDepthFunc(e[0]); }},
    {"Enable", 1, [](const GLenum* e) { glEnable(e[0]); }},
    {"Disable", 1, [](const GLenum* e) { glDisable(e[0]); }},
    {"DisableClientState", 1, [](const GLenum* e) { glDisableClientState(e[0]); }},
    {"FrontFace", 1, [](const GLenum* e) { glFrontFace(e[0]); }},
    {"LogicOp", 1, [](const GLenum* e) { glLogicOp(e[0]); }},
    {"MatrixMode", 1, [](const GLenum* e) { glMatrixMode(e[0]); }},
    {"ShadeModel", 1, [](const GLenum* e) { glShadeModel(e[0]); }},
    {"BlendFunc", 2, [](const GLenum* e) { glBlendFunc(e[0], e[1]); }},
    {"Hint", 2, [](const GLenum* e) { glHint(e[0], e[1]); }},
    {"StencilOp", 3, [](const GLenum* e) { glStencilOp(e[0], e[1], e[2]); }},
};

// -- Number setters --

struct NumberRow {
  const char* name;
  int args;
  bool string_error;  // a missing number raises the string error text
  void (*call)(const lua_Number* n);
};
// Six numbers is the most that any row takes (Frustum, Ortho). Each is read before GL is called,
// and the first one missing raises the error text the row chooses.
int RunNumber(lua_State* L, const NumberRow& row) {
  lua_Number n[6];
  for (int i = 0; i < row.args; ++i) {
    if (!glbind_number_at(L, i + 1, &n[i])) {
      if (row.string_error)
        glbind_string_error(L, row.name);
      else
        glbind_arg_error(L, row.name);
    }
  }
  row.call(n);
  return 0;
}
constexpr NumberRow kNumberSetters[] = {
    {"Viewport", 4, false, [](const lua_Number* n) { glViewport(I(n[0]), I(n[1]), I(n[2]), I(n[3])); }},
    {"Scissor", 4, false, [](const lua_Number* n) { glScissor(I(n[0]), I(n[1]), I(n[2]), I(n[3])); }},
    {"Translate", 3, false, [](const lua_Number* n) { glTranslated(n[0], n[1], n[2]); }},
    {"Scale", 3, false, [](const lua_Number* n) { glScaled(n[0], n[1], n[2]); }},
    {"Rotate", 4, false, [](const lua_Number* n) { glRotated(n[0], n[1], n[2], n[3]); }},
    {"Frustum", 6, false,
     [](const lua_Number* n) { glFrustum(n[0], n[1], n[2], n[3], n[4], n[5]); }},
    {"Ortho", 6, true, [](const lua_Number* n) { glOrtho(n[0], n[1], n[2], n[3], n[4], n[5]); }},
    {"PolygonOffset", 2, true, [](const lua_Number* n) { glPolygonOffset(F(n[0]), F(n[1])); }},
    {"PointSize", 1, true, [](const lua_Number* n) { glPointSize(F(n[0])); }},
    {"LineWidth", 1, false, [](const lua_Number* n) { glLineWidth(F(n[0])); }},
    {"ClearStencil", 1, false, [](const lua_Number* n) { glClearStencil(I(n[0])); }},
    {"ClearDepth", 1, false, [](const lua_Number* n) { glClearDepth(F(n[0])); }},
    {"DepthRange", 2, false, [](const lua_Number* n) { glDepthRange(F(n[0]), F(n[1])); }},
    {"ClearColor", 4, false,
     [](const lua_Number* n) { glClearColor(F(n[0]), F(n[1]), F(n[2]), F(n[3])); }},
};

// -- Flags and tests (each its own rule) --

int DepthMask(lua_State* L) {
  // Only a boolean is taken: a number, including 0 or 1, raises.
  if (!lua_isboolean(L, 1)) glbind_arg_error(L, "DepthMask");
  glDepthMask(lua_toboolean(L, 1) ? GL_TRUE : GL_FALSE);
  return 0;
}

// Only the arrays the binding keeps can be enabled: GL would read any other
// (the secondary colour or fog coordinate arrays of later versions, named by
// joined names) through a pointer the binding never set.
int EnableClientState(lua_State* L) {
  GLenum array = glbind_read_enum(L, "EnableClientState", 1);
  GlClientArray kind = glbind_array_of_state(array);
  if (kind == GLBIND_ARRAY_KINDS) glbind_string_error(L, "EnableClientState");
  glEnableClientState(array);
  // Records the enable for glbind_remembered_vertices, which needs it while GL answers no queries.
  GlContextState::ClientArrayEnabled(array);
  return 0;
}

int IsEnabled(lua_State* L) {
  GLenum cap = glbind_read_enum(L, "IsEnabled", 1);
  lua_pushboolean(L, glIsEnabled(cap) == GL_TRUE);
  return 1;
}

int IsTexture(lua_State* L) {
  GLuint id = glbind_to_uint(ReadNumber(L, "IsTexture", 1));
  lua_pushboolean(L, glIsTexture(id) == GL_TRUE);
  return 1;
}

int StencilMask(lua_State* L) {
  glStencilMask(ReadMask(L, "StencilMask", 1));
  return 0;
}

int StencilFunc(lua_State* L) {
  // lua_isstring also accepts a number, so the function may be given by its value's text. Argument
  // 3 is read as a mask, from text or from a number.
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2)) glbind_arg_error(L, "StencilFunc");
  GLenum func = glbind_read_enum(L, "StencilFunc", 1);
  GLint ref = glbind_to_int(lua_tonumber(L, 2));
  glStencilFunc(func, ref, ReadMask(L, "StencilFunc", 3));
  return 0;
}

int AlphaFunc(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2)) glbind_arg_error(L, "AlphaFunc");
  GLenum func = glbind_read_enum(L, "AlphaFunc", 1);
  glAlphaFunc(func, glbind_to_float(lua_tonumber(L, 2)));
  return 0;
}

// -- Parameter setters --

struct ParamRow {
  const char* name;
  int enums;  // names before the value
  int (*count)(GLenum pname);
  void (*vector)(const GLenum* e, const GLfloat* v);
  void (*number)(const GLenum* e, GLfloat v);
  void (*text)(const GLenum* e, GLint v);  // null: a text value is the type error
};
// Two names is the most that any row takes. The parameter is the last name read. Example:
// Light("LIGHT0", "POSITION", {0, 0, 1, 0}) counts 4 values and takes the table path.
int RunParam(lua_State* L, const ParamRow& row) {
  GLenum e[2];
  glbind_read_enums(L, row.name, 1, row.enums, e);
  int value = row.enums + 1;
  GLenum pname = e[row.enums - 1];
  // GL's one-value call would take the first of several values and make up
  // the rest: a parameter of more than one value takes a table only.
  if (row.count(pname) > 1 && !lua_istable(L, value)) glbind_arg_error(L, row.name);
  switch (lua_type(L, value)) {
    case LUA_TTABLE: {
      GLfloat* values = nullptr;
      int n = get_arrayf(L, value, &values);
      // A table shorter than the parameter's count raises after freeing the buffer. Values past
      // the sixteenth are dropped.
      if (n < row.count(pname)) {
        free(values);
        glbind_arg_error(L, row.name);
      }
      // The zero-filled vector means GL reads only set values, even when it reads more than the
      // table held.
      GLfloat v[kVectorValues] = {0};
      memcpy(v, values, sizeof(GLfloat) * (n < kVectorValues ? n : kVectorValues));
      free(values);
      row.vector(e, v);
      return 0;
    }
    case LUA_TNUMBER:
      // Reached only by a parameter of one value, because the check above sent the others to the
      // table path or the error.
      row.number(e, glbind_to_float(lua_tonumber(L, value)));
      return 0;
    case LUA_TSTRING:
      if (!row.text) break;
      // Unchecked on purpose: a value that names nothing reaches GL, which refuses it.
      row.text(e, static_cast<GLint>(get_gl_enum(L, value)));
      return 0;
    default:
      break;
  }
  // Reached by any other Lua type, and by a text value for a row that takes none.
  glbind_arg_error(L, row.name);
}
// Only TexEnv and Fog take a text value, such as a mode's name, which is passed to GL as its
// integer value.
constexpr ParamRow kParamSetters[] = {
    {"Light", 2, [](GLenum p) { return CountOf(kLightCounts, p); },
     [](const GLenum* e, const GLfloat* v) { glLightfv(e[0], e[1], v); },
     [](const GLenum* e, GLfloat v) { glLightf(e[0], e[1], v); }, nullptr},
    {"LightModel", 1, [](GLenum p) { return CountOf(kLightModelCounts, p); },
     [](const GLenum* e, const GLfloat* v) { glLightModelfv(e[0], v); },
     [](const GLenum* e, GLfloat v) { glLightModelf(e[0], v); }, nullptr},
    {"Material", 2, [](GLenum p) { return CountOf(kMaterialCounts, p); },
     [](const GLenum* e, const GLfloat* v) { glMaterialfv(e[0], e[1], v); },
     [](const GLenum* e, GLfloat v) { glMaterialf(e[0], e[1], v); }, nullptr},
    {"TexEnv", 1, [](GLenum p) { return CountOf(kTexEnvCounts, p); },
     [](const GLenum* e, const GLfloat* v) { glTexEnvfv(GL_TEXTURE_ENV, e[0], v); },
     [](const GLenum* e, GLfloat v) { glTexEnvf(GL_TEXTURE_ENV, e[0], v); },
     [](const GLenum* e, GLint v) { glTexEnvi(GL_TEXTURE_ENV, e[0], v); }},
    {"Fog", 1, [](GLenum p) { return CountOf(kFogCounts, p); },
     [](const GLenum* e, const GLfloat* v) { glFogfv(e[0], v); },
     [](const GLenum* e, GLfloat v) { glFogf(e[0], v); },
     [](const GLenum* e, GLint v) { glFogi(e[0], v); }},
};

// -- Vectors and matrices --

struct VectorRow {
  const char* name;
  int enums;   // names before the table
  int values;  // values GL reads
  bool loose;  // the values may also be given as numbers
  void (*call)(const GLenum* e, const GLdouble* v);
};
// At most one name comes before the values. Example: Normal(0, 0, 1) reads three loose numbers,
// and Normal({0, 0, 1}) reads the table. Matrices and clip planes take a table only.
int RunVector(lua_State* L, const VectorRow& row) {
  GLenum e[1];
  glbind_read_enums(L, row.name, 1, row.enums, e);
  int first = row.enums + 1;
  GLdouble v[kVectorValues] = {0};
  if (lua_istable(L, first)) {
    GLdouble* values = nullptr;
    int n = get_arrayd(L, first, &values);
    if (n < row.values) {
      free(values);
      glbind_arg_error(L, row.name);
    }
    // Only the values GL reads are copied, and any extra values in the table are ignored.
    memcpy(v, values, sizeof(GLdouble) * row.values);
    free(values);
  } else if (row.loose) {
    for (int i = 0; i < row.values; ++i) v[i] = ReadNumber(L, row.name, first + i);
  } else {
    glbind_arg_error(L, row.name);
  }
  row.call(e, v);
  return 0;
}
constexpr VectorRow kVectors[] = {
    {"Normal", 0, 3, true, [](const GLenum*, const GLdouble* v) { glNormal3dv(v); }},
    {"LoadMatrix", 0, 16, false, [](const GLenum*, const GLdouble* v) { glLoadMatrixd(v); }},
    {"MultMatrix", 0, 16, false, [](const GLenum*, const GLdouble* v) { glMultMatrixd(v); }},
    {"ClipPlane", 1, 4, false, [](const GLenum* e, const GLdouble* v) { glClipPlane(e[0], v); }},
};

// -- Textures and drawing --

int BindTexture(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2)) glbind_arg_error(L, "BindTexture");
  GLenum target = glbind_read_enum(L, "BindTexture", 1);
  glBindTexture(target, glbind_to_uint(lua_tonumber(L, 2)));
  return 0;
}

// A count above GLBIND_MAX_NAMES raises. A count of zero or below returns an empty table without
// calling GL.
int GenTextures(lua_State* L) {
  lua_Number number = ReadNumber(L, "GenTextures", 1);
  GLint n = glbind_to_int(number);
  if (n > GLBIND_MAX_NAMES) glbind_arg_error(L, "GenTextures");
  if (n <= 0) {
    lua_newtable(L);
    return 1;
  }
  GLuint* ids = static_cast<GLuint*>(glbind_alloc(n, sizeof(GLuint)));
  if (!ids) glbind_arg_error(L, "GenTextures");
  glGenTextures(n, ids);
  lua_createtable(L, n, 0);
  // The names go into a table at 1..n, and the buffer is freed before returning.
  for (GLint i = 0; i < n; ++i) set_field(L, static_cast<unsigned>(i + 1), ids[i]);
  free(ids);
  return 1;
}

int DeleteTextures(lua_State* L) {
  // A table whose values cannot be read raises before GL is called. An empty table passes n = 0.
  if (!lua_istable(L, 1)) glbind_arg_error(L, "DeleteTextures");
  GLuint* ids = nullptr;
  int n = get_arrayui(L, 1, &ids);
  if (n < 0) glbind_arg_error(L, "DeleteTextures");
  GlContextState::CallDeleteTextures(n, ids);
  free(ids);
  return 0;
}

// Example: first 2, count 3 reads vertices 2..4, so every enabled array must hold at least 5
// vertices. A count of 0 or below skips the check and goes straight to GL.
int DrawArrays(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2) || !lua_isnumber(L, 3))
    glbind_arg_error(L, "DrawArrays");
  GLenum mode = glbind_read_enum(L, "DrawArrays", 1);
  GLint first = glbind_to_int(lua_tonumber(L, 2));
  GLint count = glbind_to_int(lua_tonumber(L, 3));
  // GL reads vertices first .. first + count - 1 of every enabled array.
  if (count > 0) {
    int64_t last = static_cast<int64_t>(first) + count - 1;
    // A negative first, or a last vertex beyond GLint, is refused before the value is narrowed.
    if (first < 0 || last > INT_MAX || !glbind_arrays_hold(static_cast<GLint>(last)))
      glbind_arg_error(L, "DrawArrays");
  }
  glDrawArrays(mode, first, count);
  return 0;
}

// Indices keep their low 16 bits, so 70000 reads as 4464. Only the highest index is checked
// against the arrays, and an empty table leaves last at -1, which always passes. The index buffer
// is freed as soon as glDrawElements returns.
int DrawElements(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_istable(L, 2)) glbind_arg_error(L, "DrawElements");
  GLenum mode = glbind_read_enum(L, "DrawElements", 1);
  GLushort* indices = nullptr;
  int n = get_arrayus(L, 2, &indices);
  if (n < 0) glbind_arg_error(L, "DrawElements");
  GLint last = -1;
  for (int i = 0; i < n; ++i)
    if (indices[i] > last) last = indices[i];
  if (!glbind_arrays_hold(last)) {
    free(indices);
    glbind_arg_error(L, "DrawElements");
  }
  glDrawElements(mode, n, GL_UNSIGNED_SHORT, indices);
  free(indices);
  return 0;
}

int ReadPixels(lua_State* L) {
  for (int i = 1; i <= 4; ++i)
    if (!lua_isnumber(L, i)) glbind_arg_error(L, "ReadPixels");
  // Argument 5 is the format name and argument 6 must be a table.
  if (!lua_isstring(L, 5) || !lua_istable(L, 6)) glbind_arg_error(L, "ReadPixels");
  GLint x = glbind_to_int(lua_tonumber(L, 1)), y = glbind_to_int(lua_tonumber(L, 2));
  GLint width = glbind_to_int(lua_tonumber(L, 3)), height = glbind_to_int(lua_tonumber(L, 4));
  GLenum format = glbind_read_enum(L, "ReadPixels", 5);
  int components = glbind_format_components(format);
  if (components == 0) glbind_string_error(L, "ReadPixels");
  if (!glbind_rect_fits(x, y, width, height)) glbind_arg_error(L, "ReadPixels");
  // What GL writes: width x height pixels laid out by the pack settings.
  int64_t bytes =
      glbind_pixel_bytes(glbind_pixel_store(true), width, height, components, sizeof(GLfloat));
  if (bytes < 0) glbind_arg_error(L, "ReadPixels");
  // A byte count of 0 still allocates one byte, so an empty rectangle does not fail here.
  void* buffer = glbind_alloc(bytes, 1);
  if (!buffer) glbind_arg_error(L, "ReadPixels");
  glReadPixels(x, y, width, height, format, GL_FLOAT, buffer);
  free(buffer);
  return 0;
}

// -- Client arrays --

struct PointerRow {
  const char* name;
  GlClientArray kind;
  bool sized;  // takes a size per element (all but normals)
  void (*call)(GLint size, const GLdouble* p);
};
// A sized row takes either a flat table and a size, or a table of rows whose length is the size.
// Example: VertexPointer({0,0, 1,0, 1,1}, 2) and VertexPointer({{0,0},{1,0},{1,1}}) both give size
// 2 and 6 values. Normals also accept a flat list. After row.call, the buffer belongs to the
// binding whether or not GL took it.
int RunPointer(lua_State* L, const PointerRow& row) {
  if (!lua_istable(L, 1)) glbind_arg_error(L, row.name);
  GLdouble* values = nullptr;
  int n = 0, size = 0;
  if (row.sized && lua_isnumber(L, 2)) {
    size = glbind_to_int(lua_tonumber(L, 2));
    n = get_arrayd(L, 1, &values);
    if (n < 0) glbind_arg_error(L, row.name);
  } else {
    int rows = get_array2d(L, 1, &values, &size);
    if (rows >= 0) {
      int64_t cells = 0;
      // ReadArray2 already refused products over its cap, so the product fits an int here.
      glbind_mul(rows, size, &cells);
      n = static_cast<int>(cells);
    } else if (row.sized) {
      glbind_arg_error(L, row.name);
    } else {
      n = get_arrayd(L, 1, &values);
      if (n < 0) glbind_arg_error(L, row.name);
    }
  }
  row.call(size, values);
  // GL may refuse the call (a size it does not take) and keep its old
  // pointer: the binding keeps whichever buffer GL really points at.
  glbind_take_array(row.kind, values, n, row.sized ? size : 3);
  return 0;
}
constexpr PointerRow kPointers[] = {
    {"VertexPointer", GLBIND_VERTEX_ARRAY, true,
     [](GLint size, const GLdouble* p) { glVertexPointer(size, GL_DOUBLE, 0, p); }},
    {"TexCoordPointer", GLBIND_TEXCOORD_ARRAY, true,
     [](GLint size, const GLdouble* p) { glTexCoordPointer(size, GL_DOUBLE, 0, p); }},
    {"ColorPointer", GLBIND_COLOR_ARRAY, true,
     [](GLint size, const GLdouble* p) { glColorPointer(size, GL_DOUBLE, 0, p); }},
    {"NormalPointer", GLBIND_NORMAL_ARRAY, false,
     [](GLint, const GLdouble* p) { glNormalPointer(GL_DOUBLE, 0, p); }},
};

// -- Queries --

bool IsMaskParameter(GLenum pname) {
  // These four parameters are answered as binary text, through mask2str, instead of as numbers.
  return pname == GL_LINE_STIPPLE_PATTERN || pname == GL_STENCIL_VALUE_MASK ||
         pname == GL_STENCIL_WRITEMASK || pname == GL_INDEX_WRITEMASK;
}

// A mask parameter is answered as text. Any other parameter returns glbind_query_count(pname)
// numbers, at most 16, which always fit in the free stack slots that Lua guarantees a C function.
int Get(lua_State* L) {
  if (!lua_isstring(L, 1)) glbind_arg_error(L, "Get");
  GLenum pname = get_gl_enum(L, 1);
  if (IsMaskParameter(pname)) {
    GLint mask[kVectorValues] = {0};
    glGetIntegerv(pname, mask);
    lua_pushstring(L, mask2str(mask[0]));
    return 1;
  }
  if (pname == ENUM_ERROR) glbind_string_error(L, "Get");
  int n = glbind_query_count(pname);
  // Sized by glbind_query_buffer_values, so the buffer can hold the longest answer GL may write.
  // Only the first n values are returned.
  GLdouble* values =
      static_cast<GLdouble*>(glbind_alloc(glbind_query_buffer_values(pname), sizeof(GLdouble)));
  if (!values) glbind_arg_error(L, "Get");
  values[0] = 1234.0;  // left as it is when GL refuses the parameter
  glGetDoublev(pname, values);
  GLdouble first[16];
  // The values are copied to the stack array and the heap buffer freed before anything is pushed
  // to Lua.
  memcpy(first, values, sizeof(GLdouble) * n);
  free(values);
  for (int i = 0; i < n; ++i) lua_pushnumber(L, first[i]);
  return n;
}

int GetError(lua_State* L) {
  GLenum error = GlContextState::GetError();
  // No error is answered as the text "NO_ERROR", and any other error by its name.
  lua_pushstring(L, error == GL_NO_ERROR ? "NO_ERROR" : get_str_gl_enum(error));
  return 1;
}

int GetString(lua_State* L) {
  GLenum name = glbind_read_enum(L, "GetString", 1);
  const GLubyte* text = glGetString(name);
  // A name GL does not answer gives nil instead of a string.
  if (text)
    lua_pushstring(L, reinterpret_cast<const char*>(text));
  else
    lua_pushnil(L);
  return 1;
}

// Queries that answer a table of values.
struct TableQueryRow {
  const char* name;
  int enums;
  int (*count)(GLenum pname);  // from the last name's value
  void (*call)(const GLenum* e, GLdouble* out);
};
// Writes into a zero-filled 16-value buffer, then pushes as many values as the count gives for the
// last name's value.
int RunTableQuery(lua_State* L, const TableQueryRow& row) {
  GLenum e[2];
  glbind_read_enums(L, row.name, 1, row.enums, e);
  GLdouble out[kVectorValues] = {0};
  row.call(e, out);
  glbind_push_table(L, out, row.count(e[row.enums - 1]));
  return 1;
}
// GL writes floats into a zero-filled buffer as long as any query's answer.
template <typename Get>
void FloatsInto(GLdouble* out, Get get) {
  // The zero-filled float buffer means values GL leaves unwritten come out as 0. All 16 are
  // widened to double.
  GLfloat f[kVectorValues] = {0};
  get(f);
  for (int i = 0; i < kVectorValues; ++i) out[i] = f[i];
}
constexpr TableQueryRow kTableQueries[] = {
    {"GetClipPlane", 1, [](GLenum) { return 4; },
     [](const GLenum* e, GLdouble* out) { glGetClipPlane(e[0], out); }},
    {"GetLight", 2, [](GLenum p) { return CountOf(kLightCounts, p); },
     [](const GLenum* e, GLdouble* out) {
       FloatsInto(out, [e](GLfloat* f) { glGetLightfv(e[0], e[1], f); });
     }},
    {"GetMaterial", 2, [](GLenum p) { return CountOf(kMaterialCounts, p); },
     [](const GLenum* e, GLdouble* out) {
       FloatsInto(out, [e](GLfloat* f) { glGetMaterialfv(e[0], e[1], f); });
     }},
};

int GetTexEnv(lua_State* L) {
  GLenum pname = glbind_read_enum(L, "GetTexEnv", 1);
  // The mode is answered as its name's text. The colour is answered as a table of 4. Any other
  // name raises the string error.
  if (pname == GL_TEXTURE_ENV_MODE) {
    GLint mode[kVectorValues] = {0};
    glGetTexEnviv(GL_TEXTURE_ENV, pname, mode);
    lua_pushstring(L, get_str_gl_enum(static_cast<GLenum>(mode[0])));
    return 1;
  }
  if (pname != GL_TEXTURE_ENV_COLOR) glbind_string_error(L, "GetTexEnv");
  GLdouble out[kVectorValues] = {0};
  FloatsInto(out, [](GLfloat* f) { glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f); });
  glbind_push_table(L, out, 4);
  return 1;
}

int GetTexParameter(lua_State* L) {
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) glbind_arg_error(L, "GetTexParameter");
  // Neither name is checked: GL refuses one that names nothing.
  GLenum target = get_gl_enum(L, 1), pname = get_gl_enum(L, 2);
  // The border colour is a table of four numbers and the priority is one number. Every other
  // parameter is read as an integer and answered as the text of its enum name, or "ENUM_ERROR"
  // when the integer names nothing.
  if (pname == GL_TEXTURE_BORDER_COLOR || pname == GL_TEXTURE_PRIORITY) {
    GLdouble out[kVectorValues] = {0};
    FloatsInto(out, [=](GLfloat* f) { glGetTexParameterfv(target, pname, f); });
    if (pname == GL_TEXTURE_PRIORITY) {
      lua_pushnumber(L, out[0]);
      return 1;
    }
    glbind_push_table(L, out, 4);
    return 1;
  }
  GLint value[kVectorValues] = {0};
  glGetTexParameteriv(target, pname, value);
  lua_pushstring(L, get_str_gl_enum(static_cast<GLenum>(value[0])));
  return 1;
}

// Returns nothing when the pname is not one of the binding's pointer names, or when GL points at a
// buffer the binding does not hold. Otherwise it returns the first n values. Example: a buffer of
// 6 values asked for 10 returns 6, and a negative count returns an empty table.
int GetPointer(lua_State* L) {
  GLenum pname = glbind_read_enum(L, "GetPointer", 1);
  lua_Number number = ReadNumber(L, "GetPointer", 2);
  // Only buffers the binding holds have a known length and element type.
  const GlKeptArray* array = nullptr;
  GlClientArray kind = GLBIND_VERTEX_ARRAY;
  // The search stops at the first kind whose pointer name matches.
  for (int k = 0; k < GLBIND_KEPT_KINDS; ++k) {
    if (glbind_pointer_pname(static_cast<GlClientArray>(k)) == pname) {
      kind = static_cast<GlClientArray>(k);
      array = glbind_gl_array(kind);
      break;
    }
  }
  if (!array) return 0;
  GLint n = glbind_to_int(number);
  if (n > array->values) n = array->values;
  if (n < 0) n = 0;
  lua_createtable(L, n, 0);
  for (GLint i = 0; i < n; ++i)
    set_field(L, static_cast<unsigned>(i + 1), glbind_kept_value(kind, *array, i));
  return 1;
}

// The rows of every family of the common part.
constexpr auto kRows = glbind_join(
    glbind_rows<kNoArgs, RunNoArg>(), glbind_rows<kEnumSetters, RunEnum>(),
    glbind_rows<kNumberSetters, RunNumber>(), glbind_rows<kParamSetters, RunParam>(),
    glbind_rows<kVectors, RunVector>(), glbind_rows<kPointers, RunPointer>(),
    glbind_rows<kTableQueries, RunTableQuery>());
// Two rows with one name would register twice under gl.<name>, so this is checked when compiling.
static_assert(glbind_names_unique(kRows), "two rows share a name");

// kRow<Named("Clear")> is the row named "Clear", found while compiling.
template <size_t I>
constexpr luaL_Reg kRow = kRows[I];
constexpr size_t Named(const char* name) { return glbind_row_named(kRows, name); }

}  // namespace

// The common part's wrappers (registered as gl.<name>), in their fixed order.
const luaL_Reg glbind_common_functions[] = {
    {"AlphaFunc", AlphaFunc},
    {"BindTexture", BindTexture},
    kRow<Named("BlendFunc")>,
    kRow<Named("Clear")>,
    kRow<Named("ClearColor")>,
    kRow<Named("ClearDepth")>,
    kRow<Named("ClearStencil")>,
    kRow<Named("ColorPointer")>,
    kRow<Named("CullFace")>,
    kRow<Named("DepthFunc")>,
    {"DepthMask", DepthMask},
    kRow<Named("DepthRange")>,
    kRow<Named("Disable")>,
    kRow<Named("DisableClientState")>,
    {"DrawArrays", DrawArrays},
    {"DrawElements", DrawElements},
    kRow<Named("Enable")>,
    {"EnableClientState", EnableClientState},
    kRow<Named("Finish")>,
    kRow<Named("Flush")>,
    kRow<Named("Fog")>,
    kRow<Named("FrontFace")>,
    kRow<Named("Frustum")>,
    {"GenTextures", GenTextures},
    {"Get", Get},
    kRow<Named("GetClipPlane")>,
    {"GetError", GetError},
    kRow<Named("GetLight")>,
    kRow<Named("GetMaterial")>,
    {"GetPointer", GetPointer},
    {"GetString", GetString},
    {"GetTexEnv", GetTexEnv},
    {"GetTexParameter", GetTexParameter},
    kRow<Named("Hint")>,
    {"IsEnabled", IsEnabled},
    {"IsTexture", IsTexture},
    kRow<Named("Light")>,
    kRow<Named("LightModel")>,
    kRow<Named("LineWidth")>,
    kRow<Named("LoadIdentity")>,
    kRow<Named("LoadMatrix")>,
    kRow<Named("LogicOp")>,
    kRow<Named("Material")>,
    kRow<Named("MatrixMode")>,
    kRow<Named("MultMatrix")>,
    glbind_feeder(kRow<Named("Normal")>),
    kRow<Named("NormalPointer")>,
    kRow<Named("Ortho")>,
    kRow<Named("PointSize")>,
    kRow<Named("PolygonOffset")>,
    kRow<Named("PopMatrix")>,
    {"ReadPixels", ReadPixels},
    kRow<Named("Rotate")>,
    kRow<Named("Scale")>,
    kRow<Named("Scissor")>,
    kRow<Named("ShadeModel")>,
    {"StencilFunc", StencilFunc},
    {"StencilMask", StencilMask},
    kRow<Named("StencilOp")>,
    kRow<Named("TexCoordPointer")>,
    kRow<Named("TexEnv")>,
    kRow<Named("Translate")>,
    kRow<Named("VertexPointer")>,
    kRow<Named("Viewport")>,
    kRow<Named("ClipPlane")>,
    {"DeleteTextures", DeleteTextures},
    kRow<Named("PushMatrix")>,
    {nullptr, nullptr},
};

namespace {

// Upvalue 1 is the luaL_Reg row that glbind_open bound. Its function runs while `gate` exists.
int TextGateCall(lua_State* L) {
  const GlContextState::EngineGl gate(GlContextState::EngineGl::kCloseText);
  return static_cast<const luaL_Reg*>(lua_touserdata(L, lua_upvalueindex(1)))->func(L);
}

std::vector<lua_CFunction>& Feeders() {
  // Allocated once and never deleted, so the list exists when static initialisers such as
  // glbind_common_functions call glbind_feeder.
  static auto* feeders = new std::vector<lua_CFunction>;
  return *feeders;
}

// A linear scan of every function recorded by glbind_feeder.
bool IsFeeder(lua_CFunction function) {
  for (lua_CFunction f : Feeders())
    if (f == function) return true;
  return false;
}

}  // namespace

// Records `function`, so that glbind_open registers it directly instead of wrapping it in
// TextGateCall.
luaL_Reg glbind_feeder(const char* name, lua_CFunction function) {
  Feeders().push_back(function);
  return {name, function};
}

luaL_Reg glbind_feeder(const luaL_Reg& row) { return glbind_feeder(row.name, row.func); }

// Opens (or finds) the gl table, then sets each row of `functions` on it until the row whose name
// is null. Every row that is not a feeder becomes a closure over a pointer to its row, so the
// array must live as long as the Lua state. The gl table is left on the stack.
void glbind_open(lua_State* L, const luaL_Reg* functions) {
  static const luaL_Reg none[] = {{nullptr, nullptr}};
  luaL_openlib(L, "gl", none, 0);
  for (const luaL_Reg* f = functions; f->name != nullptr; ++f) {
    if (IsFeeder(f->func)) {
      lua_pushcfunction(L, f->func);
    } else {
      lua_pushlightuserdata(L, const_cast<luaL_Reg*>(f));
      lua_pushcclosure(L, TextGateCall, 1);
    }
    lua_setfield(L, -2, f->name);
  }
}

void luaopen_opengl_common(lua_State* L) {
  glbind_open(L, glbind_common_functions);
  // Pops the gl table that glbind_open left on the stack.
  lua_settop(L, -2);
}
