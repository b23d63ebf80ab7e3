// The GL binding core without a GL context: the enum dictionary, argument
// conversions, table readers, error texts and the query count table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "torvy/GlBind_common.h"

extern "C" {
#include "lualib.h"
}

namespace {

// Each test gets a fresh Lua state with the standard libraries and the gl binding opened, and it
// starts with an empty stack so the test's own values begin at index 1.
class GlCore : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    luaopen_opengl(L);
    // luaopen_opengl leaves its table on the stack (OpeningMakesGlTableOnceFilled shows one value
    // pushed), so the stack is cleared here.
    lua_settop(L, 0);
  }
  void TearDown() override { lua_close(L); }

  // Converts the text the same way a wrapper converts a Lua string argument. The length is passed
  // explicitly, so embedded NUL bytes reach the lookup. The string is popped again, which leaves
  // the stack as it was.
  GLenum Enum(const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    GLenum e = get_gl_enum(L, -1);
    lua_pop(L, 1);
    return e;
  }

  // Runs `chunk`, which leaves one value on the stack.
  void Push(const char* chunk) {
    // An ASSERT inside this helper returns only from Push, not from the test. A chunk that fails
    // to load or run leaves its error message on the stack, and the test goes on.
    ASSERT_EQ(luaL_loadstring(L, chunk), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  }

  lua_State* L = nullptr;
};

// The enum table ends at a row whose name is null. Every name must be inserted into the set for
// the first time, and the name-to-value map must have exactly as many entries as the table has
// rows.
TEST_F(GlCore, TableHas595UniqueNamesMatchingTheHeaders) {
  struct Row {
    const char* name;
    GLenum value;
  };
  const Row kHeader[] = {
#include "enum_header_check.inc"
  };
  int rows = 0;
  std::set<std::string> names;
  for (const gl_str_value* r = glbind_enum_table; r->name; ++r) {
    ++rows;
    EXPECT_TRUE(names.insert(r->name).second) << r->name;
  }
  EXPECT_EQ(rows, 595);
  EXPECT_EQ(glbind_string_to_enum.size(), 595u);
  // Each row from the included header list must resolve through get_enum to its header value. The
  // length comes from strlen, so no terminator is counted.
  for (const Row& h : kHeader) EXPECT_EQ(get_enum(h.name, strlen(h.name)), h.value) << h.name;
  // The one name whose value the table gives as GL 1.1 had it.
  EXPECT_EQ(get_enum("ALL_ATTRIB_BITS", 15), 0x000FFFFFu);
  // The first and last rows pin the table's order: index 594 is the last of the 595 rows.
  EXPECT_EQ(glbind_enum_table[0].name, std::string("TRUE"));
  EXPECT_EQ(glbind_enum_table[594].name, std::string("FRAMEBUFFER_INCOMPLETE_ATTACHMENT"));
  // 40 values carry several names: 595 names, 544 values.
  EXPECT_EQ(glbind_enum_to_string.size(), 544u);
}

// Names in a list are OR-ed together, for example COLOR_BUFFER_BIT 0x4000 | DEPTH_BUFFER_BIT
// 0x0100 = 0x4100. Matching is exact and case-sensitive: a leading space, a GL_ prefix, a trailing
// blank or an embedded NUL byte makes a piece unknown. In these cases an unknown or empty piece
// next to a known bit is dropped (0x4000 remains). "POINTS,NO_SUCH_NAME" still yields ENUM_ERROR.
// CURRENT_BIT, POINT_BIT and LINE_BIT give 1 | 2 | 4 = 0x7.
TEST_F(GlCore, NameLookups) {
  struct Case {
    std::string text;
    GLenum expected;
  };
  const Case kCases[] = {
      {"TEXTURE_2D", 0x0DE1},
      {"COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT", 0x4100},
      {"COLOR_BUFFER_BIT, DEPTH_BUFFER_BIT", 0x4000},
      {"COLOR_BUFFER_BIT,,DEPTH_BUFFER_BIT", 0x4000},
      {"NO_SUCH_NAME,COLOR_BUFFER_BIT", 0x4000},
      {"POINTS,NO_SUCH_NAME", ENUM_ERROR},
      {"FALSE", 0},
      {"", ENUM_ERROR},
      {"blend", ENUM_ERROR},
      {"BLEND", 0x0BE2},
      {"BLEND,", 0x0BE2},
      {"BLEND,,", 0x0BE2},
      {",BLEND", 0x0BE2},
      {",", ENUM_ERROR},
      {"GL_BLEND", ENUM_ERROR},
      {"BLEND ", ENUM_ERROR},
      {std::string("BLEND\0X", 7), ENUM_ERROR},
      {"CURRENT_BIT,POINT_BIT,LINE_BIT", 0x7},
  };
  // Twice: the second lookup of each text finds what the first one kept.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : kCases) EXPECT_EQ(Enum(c.text), c.expected) << c.text << round;
  // Only strings are converted. The number 3042 equals 0x0BE2, BLEND's value, yet it still gives
  // ENUM_ERROR, as nil and a table do. The values stay on the stack, and TearDown closes the
  // state.
  lua_pushnumber(L, 3042);
  EXPECT_EQ(get_gl_enum(L, -1), ENUM_ERROR);
  lua_pushnil(L);
  EXPECT_EQ(get_gl_enum(L, -1), ENUM_ERROR);
  lua_newtable(L);
  EXPECT_EQ(get_gl_enum(L, -1), ENUM_ERROR);
}

// Lookups are kept by the address of the Lua string's bytes: a later string
// at the same address (memory of a collected one) is read for what it says.
// The allocator hands a freed block of a size out again first.
void* Recycling(void* ud, void* ptr, size_t osize, size_t nsize) {
  // ud is the free list of each block size. Blocks are never handed back to malloc while the state
  // lives.
  auto* freed = static_cast<std::map<size_t, std::vector<void*>>*>(ud);
  // A size of zero is Lua freeing ptr. The block is filed under its old size so that the next
  // request of that size can reuse it.
  if (nsize == 0) {
    if (ptr) (*freed)[osize].push_back(ptr);
    return nullptr;
  }
  // A null ptr is a new allocation. The block freed last with exactly this size comes back first,
  // so the next string of the same length lands at the same address.
  if (!ptr) {
    std::vector<void*>& same = (*freed)[nsize];
    if (!same.empty()) {
      void* block = same.back();
      same.pop_back();
      return block;
    }
    return malloc(nsize);
  }
  return realloc(ptr, nsize);
}

// All four texts have five letters, so each string object needs the same allocation size and
// reuses the collected one's block. "BLENX" must give ENUM_ERROR, not the value stored for "BLEND"
// at that address.
TEST(GlEnumLookups, AReusedAddressHoldsTheNewText) {
  std::map<size_t, std::vector<void*>> freed;
  lua_State* L = lua_newstate(Recycling, &freed);
  luaopen_opengl(L);
  lua_settop(L, 0);
  const char* first = nullptr;
  std::string texts[] = {"BLEND", "NEVER", "BLENX", "LINES"};
  std::vector<GLenum> values;
  for (const std::string& text : texts) {
    lua_pushlstring(L, text.data(), text.size());
    const char* at = lua_tostring(L, -1);
    if (!first) first = at;
    EXPECT_EQ(at, first) << text;  // the same block each time
    values.push_back(get_gl_enum(L, -1));
    lua_settop(L, 0);
    // A full collection frees the popped string, which puts its block on the free list for the
    // next text.
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
  EXPECT_EQ(values, (std::vector<GLenum>{GL_BLEND, GL_NEVER, ENUM_ERROR, GL_LINES}));
  // Closing the state frees its remaining blocks into `freed`. Blocks that were reused were popped
  // off the lists, so each block is released here only once.
  lua_close(L);
  for (auto& size : freed)
    for (void* block : size.second) free(block);
}

// When several names share a value, the name expected back is the one shown here: 0x4000 gives
// LIGHT0, not COLOR_BUFFER_BIT. A value without a name gives the text "ENUM_ERROR", as ENUM_ERROR
// itself does.
TEST_F(GlCore, ValueToName) {
  EXPECT_STREQ(get_str_gl_enum(0), "FALSE");
  EXPECT_STREQ(get_str_gl_enum(1), "TRUE");
  EXPECT_STREQ(get_str_gl_enum(0x0100), "ACCUM");
  EXPECT_STREQ(get_str_gl_enum(0x8D40), "FRAMEBUFFER");
  EXPECT_STREQ(get_str_gl_enum(0x8CDD), "ENUM_ERROR");
  EXPECT_STREQ(get_str_gl_enum(0x4000), "LIGHT0");
  EXPECT_STREQ(get_str_gl_enum(0x0BF1), "LOGIC_OP");
  EXPECT_STREQ(get_str_gl_enum(0x8074), "VERTEX_ARRAY");
  EXPECT_STREQ(get_str_gl_enum(ENUM_ERROR), "ENUM_ERROR");
}

// Masks are 16 binary digits with the first character as the high bit: "1111000011110000" is
// 0xF0F0. mask2str writes only the low 16 bits, so 0x1FFFF gives sixteen ones.
TEST_F(GlCore, Masks) {
  EXPECT_EQ(str2mask("1111000011110000"), 0xF0F0);
  EXPECT_STREQ(mask2str(0xF0F0), "1111000011110000");
  EXPECT_STREQ(mask2str(0x1FFFF), "1111111111111111");
  EXPECT_STREQ(mask2str(0), "0000000000000000");
  EXPECT_EQ(str2mask("1"), 1);
  EXPECT_EQ(str2mask(""), 0);
  // Digits for bits past 31 are dropped, never shifted out of range.
  std::string long_text = "1" + std::string(40, '0') + "101";
  // The 44 digits put the leading 1 at bit 43, which is dropped, and "101" leaves 5.
  EXPECT_EQ(str2mask(long_text.c_str()), 5);
  // Sixty-four ones set all 32 kept bits, which reads back as -1.
  EXPECT_EQ(str2mask(std::string(64, '1').c_str()), -1);
}

// Each reader returns the element count and a malloc'd buffer that the caller frees. A non-number
// element becomes 0.
TEST_F(GlCore, OneDimensionalReaders) {
  Push("return {1, 'x', 3}");
  GLdouble* d = nullptr;
  ASSERT_EQ(get_arrayd(L, -1, &d), 3);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], 3);
  free(d);
  lua_settop(L, 0);

  // Booleans follow Lua truth, so the number 0 reads as true (1) and only false reads as 0.
  Push("return {0, false, true}");
  GLboolean* b = nullptr;
  ASSERT_EQ(get_arrayb(L, 1, &b), 3);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 1);
  free(b);
  lua_settop(L, 0);

  // Narrowing expectations: 257.9 truncates to 257, and its low byte is 1. -1.5 gives 0xFF as a
  // byte, 65537 gives 1 as a 16-bit value, -1 gives 0xFFFFFFFF as an unsigned int, and NaN gives
  // 0. The float reader keeps the fraction.
  Push("return {257.9, -1.5, 65537, -1, 1e300, 0/0}");
  GLubyte* u8 = nullptr;
  GLushort* u16 = nullptr;
  GLuint* u32 = nullptr;
  GLfloat* f = nullptr;
  ASSERT_EQ(get_arrayubyte(L, 1, &u8), 6);
  ASSERT_EQ(get_arrayus(L, 1, &u16), 6);
  ASSERT_EQ(get_arrayui(L, 1, &u32), 6);
  ASSERT_EQ(get_arrayf(L, 1, &f), 6);
  EXPECT_EQ(u8[0], 1);  // 257 keeps its low 8 bits
  EXPECT_EQ(u8[1], 0xFF);
  EXPECT_EQ(u16[2], 1);
  EXPECT_EQ(u32[3], 0xFFFFFFFFu);
  EXPECT_EQ(u32[5], 0u);
  EXPECT_FLOAT_EQ(f[0], 257.9f);
  free(u8);
  free(u16);
  free(u32);
  free(f);
  lua_settop(L, 0);

  // Raw reads: an __index metamethod is not consulted.
  Push("return setmetatable({1}, {__index = function() return 9 end})");
  ASSERT_EQ(get_arrayd(L, 1, &d), 1);
  EXPECT_EQ(d[0], 1);
  free(d);
}

// Rows are padded to the longest row, *size gets that width and the return is the row count.
// {{1,2},{3}} becomes 2 x 2 values {1,2,3,0}, and the table stays the only stack value.
TEST_F(GlCore, TwoDimensionalReaders) {
  Push("return {{1, 2}, {3}}");
  GLdouble* d = nullptr;
  int size = 0;
  ASSERT_EQ(get_array2d(L, 1, &d, &size), 2);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 2);
  EXPECT_EQ(d[2], 3);
  EXPECT_EQ(d[3], 0);
  free(d);
  EXPECT_EQ(lua_gettop(L), 1);

  // An empty table, a row that is not a table, or numbers at the top level each return -1. The
  // output pointer starts as the non-null value 1 to show that the reader writes null, and the
  // stack height must be unchanged afterwards.
  for (const char* bad : {"return {}", "return {{1, 2}, 5}", "return {5}"}) {
    lua_settop(L, 0);
    Push(bad);
    d = reinterpret_cast<GLdouble*>(1);
    EXPECT_EQ(get_array2d(L, 1, &d, &size), -1) << bad;
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(lua_gettop(L), 1) << bad;
    GLubyte* b = nullptr;
    EXPECT_EQ(get_array2ubyte(L, 1, &b, &size), -1) << bad;
    EXPECT_EQ(lua_gettop(L), 1);
  }
}

// 100000 reads must leave the stack at its one value, so the reader pops whatever it pushes per
// element.
TEST_F(GlCore, LargeTableLeavesStackAsItWas) {
  Push("local t = {} for i = 1, 100000 do t[i] = i end return t");
  GLdouble* d = nullptr;
  ASSERT_EQ(get_arrayd(L, -1, &d), 100000);
  EXPECT_EQ(d[99999], 100000);
  free(d);
  EXPECT_EQ(lua_gettop(L), 1);
}

// set_field stores 2.5 under integer key 3 of the table at the stack top.
TEST_F(GlCore, SetField) {
  lua_newtable(L);
  set_field(L, 3, 2.5);
  lua_rawgeti(L, -1, 3);
  EXPECT_EQ(lua_tonumber(L, -1), 2.5);
}

// These are registered as Lua globals so that the raised error can be caught by pcall and its text
// compared.
int RaiseArg(lua_State* L) { return glbind_arg_error(L, "Viewport"); }
int RaiseString(lua_State* L) { return glbind_string_error(L, "Enable"); }

TEST_F(GlCore, ErrorTexts) {
  lua_register(L, "raise_arg", RaiseArg);
  lua_register(L, "raise_string", RaiseString);
  // select(2, pcall(...)) leaves only the error value. The argument error text must match exactly,
  // with no position prefix.
  Push("return select(2, pcall(raise_arg))");
  EXPECT_STREQ(lua_tostring(L, -1), "incorrect argument to function 'gl.Viewport'");
  // luaL_error adds the calling script's position.
  Push("local function f() raise_string() end return select(2, pcall(f))");
  std::string text = lua_tostring(L, -1);
  std::string tail = "]:1: incorrect string argument to function 'gl.Enable'";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.rfind("[string ", 0), 0u);
}

// Each value counts how many numbers its query returns: 16 for a matrix, 4 for the viewport. A
// combined value with no entry of its own, such as 0x4100, gets 1, as BLEND does.
TEST_F(GlCore, QueryCounts) {
  const std::pair<const char*, int> kCases[] = {
      {"MODELVIEW_MATRIX", 16}, {"TEXTURE_MATRIX", 16},  {"VIEWPORT", 4},
      {"COLOR_WRITEMASK", 4},   {"TEXTURE_ENV_COLOR", 4}, {"CURRENT_NORMAL", 3},
      {"DEPTH_RANGE", 2},       {"MAP2_GRID_SEGMENTS", 2}, {"BLEND", 1},
      {"COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT", 1},
  };
  for (const auto& c : kCases) EXPECT_EQ(glbind_query_count(Enum(c.first)), c.second) << c.first;
}

// Opening the binding again must return 1, push the same table that the global gl holds, and leave
// the name map's size unchanged.
TEST_F(GlCore, OpeningMakesGlTableOnceFilled) {
  size_t names = glbind_string_to_enum.size();
  int top = lua_gettop(L);
  EXPECT_EQ(luaopen_opengl(L), 1);
  EXPECT_EQ(lua_gettop(L), top + 1);
  EXPECT_TRUE(lua_istable(L, -1));
  lua_getglobal(L, "gl");
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  EXPECT_EQ(glbind_string_to_enum.size(), names);
}

// The vertex count is values divided by components: 9 / 3 = 3, then 4 / 2 = 2. A kind that was
// never kept reports 0.
TEST_F(GlCore, KeptArraysReplaceAndCount) {
  double* a = static_cast<double*>(malloc(9 * sizeof(double)));
  glbind_keep_array(GLBIND_VERTEX_ARRAY, a, 9, 3);
  EXPECT_EQ(glbind_kept_vertices(GLBIND_VERTEX_ARRAY), 3);
  EXPECT_EQ(glbind_kept_array(GLBIND_VERTEX_ARRAY).data, a);
  double* b = static_cast<double*>(malloc(4 * sizeof(double)));
  glbind_keep_array(GLBIND_VERTEX_ARRAY, b, 4, 2);  // frees a
  EXPECT_EQ(glbind_kept_vertices(GLBIND_VERTEX_ARRAY), 2);
  EXPECT_EQ(glbind_kept_vertices(GLBIND_NORMAL_ARRAY), 0);
}

// 16384 x 16384 doubles x 8 bytes = 2^31 bytes. The same row table is reused, so building the Lua
// value stays small.
TEST_F(GlCore, TwoDimensionalReadPastTheCapLeavesNoBuffer) {
  // 2^14 rows, all one row of 2^14 values: 2 GiB of doubles, past the cap.
  Push("local row = {} for i = 1, 16384 do row[i] = 1 end "
       "local t = {} for i = 1, 16384 do t[i] = row end return t");
  GLdouble* d = reinterpret_cast<GLdouble*>(1);
  int size = 0;
  EXPECT_EQ(get_array2d(L, 1, &d, &size), -1);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(lua_gettop(L), 1);
}

// glbind_mul stores the product in out and returns false for a negative factor, an int64 overflow,
// or a product past GLBIND_MAX_BUFFER_BYTES (1<<16 squared = 2^32 fails). An optional fourth
// argument is a lower limit: 5 x 5 = 25 passes and 5 x 6 = 30 fails.
TEST_F(GlCore, CheckedSizes) {
  int64_t out = -1;
  EXPECT_TRUE(glbind_mul(3, 4, &out));
  EXPECT_EQ(out, 12);
  EXPECT_TRUE(glbind_mul(0, INT64_MAX, &out));
  EXPECT_EQ(out, 0);
  const int64_t kBad[][2] = {{-1, 4}, {4, -1}, {INT64_MAX, 2}, {1 << 16, 1 << 16},
                             {GLBIND_MAX_BUFFER_BYTES + 1, 1}};
  for (const auto& c : kBad) EXPECT_FALSE(glbind_mul(c[0], c[1], &out)) << c[0] << " " << c[1];
  EXPECT_TRUE(glbind_mul(5, 5, &out, 25));
  EXPECT_FALSE(glbind_mul(5, 6, &out, 25));

  // glbind_alloc returns null for a negative count or one whose byte size passes the cap or
  // overflows.
  EXPECT_EQ(glbind_alloc(-1, 4), nullptr);
  EXPECT_EQ(glbind_alloc(GLBIND_MAX_BUFFER_BYTES / 4 + 1, 4), nullptr);
  EXPECT_EQ(glbind_alloc(INT64_MAX, 8), nullptr);
  // A count of zero still allocates one element, and all of its bytes are zero.
  unsigned char* p = static_cast<unsigned char*>(glbind_alloc(0, 8));  // one element
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0);
  free(p);
}

// Components per pixel for each format. A value that is not a pixel format, such as TEXTURE_2D or
// FALSE, gives 0.
TEST_F(GlCore, FormatComponents) {
  const std::pair<const char*, int> kCases[] = {
      {"COLOR_INDEX", 1}, {"STENCIL_INDEX", 1}, {"DEPTH_COMPONENT", 1}, {"RED", 1},
      {"ALPHA", 1},       {"LUMINANCE", 1},     {"LUMINANCE_ALPHA", 2}, {"RGB", 3},
      {"BGR_EXT", 3},     {"RGBA", 4},          {"BGRA_EXT", 4},        {"TEXTURE_2D", 0},
      {"FALSE", 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(glbind_format_components(Enum(c.first)), c.second) << c.first;
}

// Traces with default alignment 4: a 3-byte row pads to 4, so 2 rows take 4 + 3 = 7 bytes. With
// alignment 8, 3 rows take 8 + 8 + 3 = 19. row_length 10 with floats makes 40-byte rows, so 40 +
// 40 + 8 = 88.
TEST_F(GlCore, PixelBytesFollowTheStoreSettings) {
  struct Case {
    GlPixelStore store;
    int64_t width, height;
    int components, type_bytes;
    int64_t bytes;
  };
  const GlPixelStore d;  // alignment 4
  GlPixelStore a1 = d, a8 = d, rows = d, skips = d;
  a1.alignment = 1;
  a8.alignment = 8;
  rows.row_length = 10;
  skips.skip_rows = 2;
  skips.skip_pixels = 3;
  // A type size of 0 means one bit per pixel: 32 bits is a 4-byte row, so 32 rows take 128 bytes.
  // With skips, the two skipped 1-byte rows pad to 4 bytes each.
  const Case kCases[] = {
      {d, 2, 2, 4, 4, 64},          // floats: rows need no padding
      {d, 3, 2, 1, 1, 7},           // 3-byte rows padded to 4; the last row unpadded
      {a1, 3, 2, 1, 1, 6},
      {a8, 1, 3, 3, 1, 19},         // 3 bytes of 8 per row
      {rows, 2, 3, 1, 4, 88},       // rows of 10 floats; the last row 2 floats
      {skips, 2, 2, 1, 4, 4 * (2 * 2 + 3) + 4 * 2 + 8},
      {d, 0, 100, 4, 4, 0},
      {d, 100, 0, 4, 4, 0},
      {d, -1, 2, 4, 4, -1},
      {d, 2, -1, 4, 4, -1},
      {d, 1 << 20, 1 << 20, 4, 4, -1},   // past the cap
      {d, INT64_MAX, 2, 4, 4, -1},
      // Bitmaps: one bit per pixel; a 32 x 32 stipple is 128 bytes.
      {d, 32, 32, 1, 0, 128},
      {d, 3, 2, 1, 0, 5},           // 1-byte rows padded to 4
      {a1, 3, 2, 1, 0, 2},
      {skips, 8, 1, 1, 0, 4 * 2 + 0 + 2},  // skip 3 bits: 11 bits over two bytes
  };
  // A negative size or a size past the cap yields -1, and a zero width or height yields 0.
  for (const Case& c : kCases)
    EXPECT_EQ(glbind_pixel_bytes(c.store, c.width, c.height, c.components, c.type_bytes), c.bytes)
        << c.width << "x" << c.height << " components " << c.components << " type "
        << c.type_bytes << " alignment " << c.store.alignment;
}

}  // namespace
