// The GL binding's extension part (see GlBind_ext.h).
#include "GlBind_ext.h"

#include <cstdlib>

#include "GlBind_common.h"
#include "GlBind_readers.h"
#include "GlBind_rows.h"
#include "Vund/source/Base.h"
#include "Vund/source/GlContextState.h"

namespace {

// libepoxy aborts on a missing entry point: ask the driver first.
void Require(lua_State* L, GlFeature feature, const char* name, const char* gl_name) {
  // Asks glbind_has before any entry point of the feature is reached. When the driver lacks the
  // feature, glbind_missing_error reports both the script's name and GL's name.
  if (!glbind_has(feature)) glbind_missing_error(L, name, gl_name);
}

// Reads a GL object id from stack slot `index`. Anything lua_isnumber rejects raises the argument
// error under `name`, so a numeric string still passes; the number is then converted by
// glbind_to_uint.
GLuint ReadId(lua_State* L, const char* name, int index) {
  if (!lua_isnumber(L, index)) glbind_arg_error(L, name);
  return glbind_to_uint(lua_tonumber(L, index));
}

// -- Shaders and programs by id --

struct IdRow {
  const char* name;
  const char* gl_name;
  // How many ids RunId reads, from slots 1 up to `ids`. RunId's buffer holds two, so a row may ask
  // for one or two.
  int ids;
  void (*call)(const GLuint* id);
};
// Shared body of the id family: the feature check first, then the ids in slot order, then the
// row's GL call. Nothing is returned to Lua; gl.AttachShader(3, 7), for example, ends in
// glAttachShader(3, 7).
int RunId(lua_State* L, const IdRow& row) {
  Require(L, GLBIND_FEATURE_SHADERS, row.name, row.gl_name);
  GLuint id[2];
  for (int i = 0; i < row.ids; ++i) id[i] = ReadId(L, row.name, i + 1);
  row.call(id);
  return 0;
}
constexpr IdRow kIdCalls[] = {
    {"CompileShader", "glCompileShader", 1, [](const GLuint* id) { glCompileShader(id[0]); }},
    {"AttachShader", "glAttachShader", 2, [](const GLuint* id) { glAttachShader(id[0], id[1]); }},
    {"LinkProgram", "glLinkProgram", 1, [](const GLuint* id) { glLinkProgram(id[0]); }},
    {"UseProgram", "glUseProgram", 1, [](const GLuint* id) { glUseProgram(id[0]); }},
};

// Hands GL the Lua string together with its byte length, so embedded zeros reach GL and no
// terminator is relied on.
int ShaderSource(lua_State* L) {
  Require(L, GLBIND_FEATURE_SHADERS, "ShaderSource", "glShaderSource");
  GLuint id = ReadId(L, "ShaderSource", 1);
  if (!lua_isstring(L, 2)) glbind_arg_error(L, "ShaderSource");
  size_t length = 0;
  const GLchar* text = lua_tolstring(L, 2, &length);
  // A GLint cannot hold a longer length, so the length is clamped and GL reads only the first
  // 0x7FFFFFFF bytes of a longer text.
  GLint size = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<GLint>(length);
  glShaderSource(id, 1, &text, &size);
  return 0;
}

// -- Object queries: a status by name, the info log --

struct ObjectRow {
  const char* name;
  const char* gl_name;
  void (*getiv)(GLuint id, GLenum pname, GLint* v);
  void (*log)(GLuint id, GLsizei size, GLsizei* written, GLchar* text);
};
// Answers a status as a name: only value[0] is looked up with get_str_gl_enum. The 16-wide buffer
// leaves room for queries that write more than one value.
int RunStatus(lua_State* L, const ObjectRow& row) {
  Require(L, GLBIND_FEATURE_SHADERS, row.name, row.gl_name);
  GLuint id = ReadId(L, row.name, 1);
  GLenum pname = glbind_read_enum(L, row.name, 2);
  GLint value[16] = {0};  // a query GL refuses leaves 0: "FALSE"
  row.getiv(id, pname, value);
  lua_pushstring(L, get_str_gl_enum(static_cast<GLenum>(value[0])));
  return 1;
}
// Works in two GL calls: the log length first, then the log into a buffer of exactly that many
// chars. The pushed string drops the last char, so a length of 12 yields 11 bytes.
int RunInfoLog(lua_State* L, const ObjectRow& row) {
  Require(L, GLBIND_FEATURE_SHADERS, row.name, row.gl_name);
  GLuint id = ReadId(L, row.name, 1);
  GLint length[16] = {0};  // GL counts the terminating zero
  row.getiv(id, GL_INFO_LOG_LENGTH, length);
  // An object without a log, or a length query GL refused, answers the empty string without
  // allocating.
  if (length[0] <= 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  GLchar* text = static_cast<GLchar*>(glbind_alloc(length[0], 1));
  if (!text) glbind_arg_error(L, row.name);
  GLsizei written = 0;
  row.log(id, length[0], &written, text);
  lua_pushlstring(L, text, static_cast<size_t>(length[0] - 1));
  free(text);
  return 1;
}
// Status rows leave `log` null because RunStatus only calls getiv. Info-log rows need both
// pointers: getiv for the length, log for the text.
constexpr ObjectRow kStatusQueries[] = {
    {"GetShader", "glGetShaderiv", [](GLuint id, GLenum p, GLint* v) { glGetShaderiv(id, p, v); },
     nullptr},
    {"GetProgram", "glGetProgramiv",
     [](GLuint id, GLenum p, GLint* v) { glGetProgramiv(id, p, v); }, nullptr},
};
constexpr ObjectRow kInfoLogs[] = {
    {"GetShaderInfoLog", "glGetShaderInfoLog",
     [](GLuint id, GLenum p, GLint* v) { glGetShaderiv(id, p, v); },
     [](GLuint id, GLsizei n, GLsizei* w, GLchar* t) { glGetShaderInfoLog(id, n, w, t); }},
    {"GetProgramInfoLog", "glGetProgramInfoLog",
     [](GLuint id, GLenum p, GLint* v) { glGetProgramiv(id, p, v); },
     [](GLuint id, GLsizei n, GLsizei* w, GLchar* t) { glGetProgramInfoLog(id, n, w, t); }},
};

// -- Uniforms and attributes: 1 to 4 values, by count --

struct ValuesRow {
  const char* name;
  const char* gl_name;
  bool ints;
  // Gets the target as the raw Lua number, the value count from 1 to 4, and the values as both
  // floats and ints. Each row passes on the copy its GL call takes.
  void (*call)(lua_Number where, int n, const GLfloat* f, const GLint* i);
};
// Slot 1 is the target and slots 2 onward are the values. At least one value is required, and
// every value must be a number, even past the fourth.
int RunValues(lua_State* L, const ValuesRow& row) {
  Require(L, GLBIND_FEATURE_SHADERS, row.name, row.gl_name);
  // k counts the values after the location; no values gives 0 and raises the argument error.
  int k = lua_gettop(L) - 1;
  if (k < 1 || !lua_isnumber(L, 1)) glbind_arg_error(L, row.name);
  GLfloat f[4] = {0};
  GLint i[4] = {0};
  for (int a = 0; a < k; ++a) {
    if (!lua_isnumber(L, a + 2)) glbind_arg_error(L, row.name);
    if (a >= 4) continue;  // values after the fourth are ignored
    lua_Number v = lua_tonumber(L, a + 2);
    f[a] = glbind_to_float(v);
    i[a] = glbind_to_int(v);
  }
  // The capped count picks the GL variant. gl.UniformF(loc, 1, 2, 3, 4, 5) tests five numbers and
  // passes n = 4, so glUniform4fv reads 1, 2, 3, 4.
  row.call(lua_tonumber(L, 1), k < 4 ? k : 4, f, i);
  return 0;
}
constexpr ValuesRow kValueCalls[] = {
    {"UniformI", "glUniform1iv", true,
     [](lua_Number where, int n, const GLfloat*, const GLint* v) {
       // Uniform rows convert the location with glbind_to_int; the attribute row converts its
       // index with glbind_to_uint.
       GLint at = glbind_to_int(where);
       switch (n) {
         case 1: glUniform1iv(at, 1, v); break;
         case 2: glUniform2iv(at, 1, v); break;
         case 3: glUniform3iv(at, 1, v); break;
         default: glUniform4iv(at, 1, v); break;
       }
     }},
    {"UniformF", "glUniform1fv", false,
     [](lua_Number where, int n, const GLfloat* v, const GLint*) {
       GLint at = glbind_to_int(where);
       switch (n) {
         case 1: glUniform1fv(at, 1, v); break;
         case 2: glUniform2fv(at, 1, v); break;
         case 3: glUniform3fv(at, 1, v); break;
         default: glUniform4fv(at, 1, v); break;
       }
     }},
    {"VertexAttribF", "glVertexAttrib1fv", false,
     [](lua_Number where, int n, const GLfloat* v, const GLint*) {
       GLuint index = glbind_to_uint(where);
       switch (n) {
         case 1: glVertexAttrib1fv(index, v); break;
         case 2: glVertexAttrib2fv(index, v); break;
         case 3: glVertexAttrib3fv(index, v); break;
         default: glVertexAttrib4fv(index, v); break;
       }
     }},
};

struct LocationRow {
  const char* name;
  const char* gl_name;
  GLint (*call)(GLuint program, const GLchar* name);
};
// Pushes GL's answer as a Lua number. The program id comes from slot 1 and the name text from slot
// 2.
int RunLocation(lua_State* L, const LocationRow& row) {
  Require(L, GLBIND_FEATURE_SHADERS, row.name, row.gl_name);
  GLuint program = ReadId(L, row.name, 1);
  if (!lua_isstring(L, 2)) glbind_arg_error(L, row.name);
  lua_pushnumber(L, row.call(program, lua_tostring(L, 2)));
  return 1;
}
constexpr LocationRow kLocations[] = {
    {"GetUniformLocation", "glGetUniformLocation",
     [](GLuint p, const GLchar* n) { return glGetUniformLocation(p, n); }},
    {"GetAttribLocation", "glGetAttribLocation",
     [](GLuint p, const GLchar* n) { return static_cast<GLint>(glGetAttribLocation(p, n)); }},
};

// -- Framebuffers and renderbuffers --

struct FramebufferRow {
  const char* name;
  const char* gl_name;
  // Leading name arguments, then numbers right after them. RunFramebuffer's buffers hold at most
  // three names and two numbers.
  int enums, numbers;
  void (*call)(const GLenum* e, const lua_Number* n);
};
// The number slots are type-tested before glbind_read_enums reads the names. FramebufferTexture2D,
// for example, takes names in slots 1 to 3 and numbers in slots 4 and 5.
int RunFramebuffer(lua_State* L, const FramebufferRow& row) {
  Require(L, GLBIND_FEATURE_FRAMEBUFFERS, row.name, row.gl_name);
  for (int i = 0; i < row.numbers; ++i)
    if (!lua_isnumber(L, row.enums + 1 + i)) glbind_arg_error(L, row.name);
  GLenum e[3];
  glbind_read_enums(L, row.name, 1, row.enums, e);
  lua_Number n[2];
  for (int i = 0; i < row.numbers; ++i) n[i] = lua_tonumber(L, row.enums + 1 + i);
  row.call(e, n);
  return 0;
}
constexpr FramebufferRow kFramebufferCalls[] = {
    {"BindFramebuffer", "glBindFramebuffer", 1, 1,
     [](const GLenum* e, const lua_Number* n) { glBindFramebuffer(e[0], U(n[0])); }},
    {"BindRenderbuffer", "glBindRenderbuffer", 1, 1,
     [](const GLenum* e, const lua_Number* n) { glBindRenderbuffer(e[0], U(n[0])); }},
    {"RenderbufferStorage", "glRenderbufferStorage", 2, 2,
     [](const GLenum* e, const lua_Number* n) {
       glRenderbufferStorage(e[0], e[1], I(n[0]), I(n[1]));
     }},
    {"FramebufferRenderbuffer", "glFramebufferRenderbuffer", 3, 1,
     [](const GLenum* e, const lua_Number* n) {
       glFramebufferRenderbuffer(e[0], e[1], e[2], U(n[0]));
     }},
    {"FramebufferTexture2D", "glFramebufferTexture2D", 3, 2,
     [](const GLenum* e, const lua_Number* n) {
       glFramebufferTexture2D(e[0], e[1], e[2], U(n[0]), I(n[1]));
     }},
};

int CheckFramebufferStatus(lua_State* L) {
  Require(L, GLBIND_FEATURE_FRAMEBUFFERS, "CheckFramebufferStatus", "glCheckFramebufferStatus");
  GLenum target = glbind_read_enum(L, "CheckFramebufferStatus", 1);
  // 0 (GL's error answer) is "FALSE"; statuses without a name "ENUM_ERROR".
  lua_pushstring(L, get_str_gl_enum(glCheckFramebufferStatus(target)));
  return 1;
}

// -- Render-target storage --

uint32_t g_pattern_counter = 0;

// Checks all eight argument types and looks up the names. Slot 3 may be a name or a number; a
// number skips the lookup and leaves internal at 0. It then uploads a GL_RGBA byte image whose
// words the loop below generates.
int TexImage2D(lua_State* L) {
  const char* name = "TexImage";
  if (!lua_isstring(L, 1) || !lua_isnumber(L, 2) ||
      !(lua_type(L, 3) == LUA_TSTRING || lua_type(L, 3) == LUA_TNUMBER) || !lua_isnumber(L, 4) ||
      !lua_isnumber(L, 5) || !lua_isnumber(L, 6) || !lua_isstring(L, 7) || !lua_isstring(L, 8))
    glbind_arg_error(L, name);
  GLenum target = get_gl_enum(L, 1), format = get_gl_enum(L, 7), type = get_gl_enum(L, 8);
  GLenum internal = lua_type(L, 3) == LUA_TSTRING ? get_gl_enum(L, 3) : 0;
  if (target == ENUM_ERROR || format == ENUM_ERROR || type == ENUM_ERROR || internal == ENUM_ERROR)
    glbind_string_error(L, name);
  lua_Integer width = lua_tointeger(L, 4), height = lua_tointeger(L, 5);
  // Texels are words: a size past the buffer cap is refused; a negative
  // size makes no buffer, and GL refuses it.
  int64_t texels = 0;
  // Only positive sizes are multiplied, capped at GLBIND_MAX_BUFFER_BYTES / 4 texels because each
  // texel is one 4-byte word. For example, 1024 x 1024 gives 1048576 texels, or 4 MiB.
  if (width > 0 && height > 0 &&
      !glbind_mul(width, height, &texels, GLBIND_MAX_BUFFER_BYTES / 4))
    glbind_arg_error(L, name);
  uint32_t* words = nullptr;
  // A zero or negative width or height leaves texels at 0. Then no buffer is made, and GL is
  // passed a null pointer.
  if (texels > 0) {
    words = static_cast<uint32_t*>(glbind_alloc(texels, sizeof(uint32_t)));
    if (!words) glbind_arg_error(L, name);
    uint32_t base = g_pattern_counter + 0x80000080u;
    // Word i is base + 256*i in uint32 arithmetic, which wraps past 2^32; word 2, for instance, is
    // base + 512.
    for (int64_t i = 0; i < texels; ++i) words[i] = base + 256u * static_cast<uint32_t>(i);
  }
  // The counter advances on every call that reaches here, even when no buffer was made. Successive
  // calls therefore start from bases 50 apart.
  g_pattern_counter += 50;
  LOGF("teximage %d/%d\n", static_cast<int>(width), static_cast<int>(height));
  // The words are read as bytes from least to most significant.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel bytes follow the word's order");
  {
    // The scoped default unpack settings cover only the upload and end before the words are freed.
    GlDefaultPixels tightly(GlDefaultPixels::kUnpack);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, words);
  }
  free(words);
  return 0;
}

// The rows of every family of the extension part.
constexpr auto kRows = glbind_join(
    glbind_rows<kIdCalls, RunId>(), glbind_rows<kStatusQueries, RunStatus>(),
    glbind_rows<kInfoLogs, RunInfoLog>(), glbind_rows<kValueCalls, RunValues>(),
    glbind_rows<kLocations, RunLocation>(), glbind_rows<kFramebufferCalls, RunFramebuffer>());
// Named finds rows by name, so two rows sharing a name would make the lookup ambiguous; the build
// stops here instead.
static_assert(glbind_names_unique(kRows), "two rows share a name");

// kRow<Named("UseProgram")> is the row named "UseProgram", found while compiling.
template <size_t I>
constexpr luaL_Reg kRow = kRows[I];
// Turns a name into its index in kRows as a constant expression, which kRow needs as its template
// argument.
constexpr size_t Named(const char* name) { return glbind_row_named(kRows, name); }

}  // namespace

// The extension part's wrappers (registered as gl.<name>), in their fixed order.
const luaL_Reg glbind_ext_functions[] = {
    {"ShaderSource", ShaderSource},
    kRow<Named("CompileShader")>,
    kRow<Named("AttachShader")>,
    kRow<Named("LinkProgram")>,
    kRow<Named("UseProgram")>,
    kRow<Named("GetShaderInfoLog")>,
    kRow<Named("GetProgramInfoLog")>,
    kRow<Named("GetShader")>,
    kRow<Named("GetProgram")>,
    kRow<Named("UniformI")>,
    kRow<Named("UniformF")>,
    kRow<Named("GetUniformLocation")>,
    kRow<Named("VertexAttribF")>,
    kRow<Named("GetAttribLocation")>,
    kRow<Named("BindFramebuffer")>,
    kRow<Named("BindRenderbuffer")>,
    kRow<Named("RenderbufferStorage")>,
    kRow<Named("FramebufferRenderbuffer")>,
    kRow<Named("FramebufferTexture2D")>,
    {"CheckFramebufferStatus", CheckFramebufferStatus},
    {"TexImage2D", TexImage2D},
    {nullptr, nullptr},
};

// Adds glbind_ext_functions to `gl` through glbind_open and returns 1: the table, which stays on
// the stack for the caller.
int luaopen_opengl_ext(lua_State* L) {
  glbind_open(L, glbind_ext_functions);
  return 1;
}
