// Runs one Lua test script with `gl` opened in a real GL context, as the
// engine opens it, plus `raw`: direct GL reads and setters that check what
// the binding did without going through it. Enums are given to `raw` as
// one exact name or as a number. The script fails when it raises or when
// any of support.lua's checks failed.
//   gl_lua_host SUPPORT.lua SCRIPT.lua
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "png_file.h"
#include "torvy/GlBind_common.h"
#include "torvy/GlBind_ext.h"
#include "Vund/source/Base.h"

extern "C" {
#include "lualib.h"
}

namespace {

constexpr int kWindowSize = 128;

std::string g_log;

void KeepLog(const std::string& line) { g_log += line; }

GLenum E(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return static_cast<GLenum>(lua_tonumber(L, index));
  size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  GLenum value = get_enum(text, static_cast<int>(length));
  if (value == ENUM_ERROR) luaL_error(L, "raw: no enum named '%s'", text);
  return value;
}
int N(lua_State* L, int i, int fallback) { return static_cast<int>(luaL_optnumber(L, i, fallback)); }
GLuint Id(lua_State* L, int i) { return static_cast<GLuint>(luaL_checknumber(L, i)); }

template <typename T>
int PushAll(lua_State* L, const T* v, int n) {
  for (int i = 0; i < n; ++i) lua_pushnumber(L, static_cast<lua_Number>(v[i]));
  return n;
}

template <typename T>
int PushTable(lua_State* L, const T* v, int n) {
  lua_createtable(L, n, 0);
  for (int i = 0; i < n; ++i) {
    lua_pushnumber(L, static_cast<lua_Number>(v[i]));
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

// Tight default packing for the readers, the script's settings put back
// after (no client attribute push: a script may have filled that stack).
// No Lua call may raise while one is alive.
class DefaultPack {
 public:
  DefaultPack() {
    for (int i = 0; i < 4; ++i) glGetIntegerv(kNames[i], &saved_[i]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int i = 1; i < 4; ++i) glPixelStorei(kNames[i], 0);
  }
  ~DefaultPack() {
    for (int i = 0; i < 4; ++i) glPixelStorei(kNames[i], saved_[i]);
  }

 private:
  static constexpr GLenum kNames[4] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                       GL_PACK_SKIP_PIXELS};
  GLint saved_[4] = {0};
};

void ReadRgba(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLubyte* out) {
  DefaultPack pack;
  glReadPixels(x, y, w, h, format, GL_UNSIGNED_BYTE, out);
}

// get(kind, pname [, n]): n values of glGet{Integer,Double,Float}v ("i",
// "d", "f") as separate results; the buffer is far larger than n.
int Get(lua_State* L) {
  const char* kind = luaL_checkstring(L, 1);
  GLenum pname = E(L, 2);
  int n = N(L, 3, 1);
  luaL_argcheck(L, n >= 1 && n <= 64, 3, "1 to 64 values");
  std::vector<double> out(256, 0.0);
  if (kind[0] == 'i') {
    std::vector<GLint> v(256, 0);
    glGetIntegerv(pname, v.data());
    for (int i = 0; i < n; ++i) out[i] = v[i];
  } else if (kind[0] == 'f') {
    std::vector<GLfloat> v(256, 0.0f);
    glGetFloatv(pname, v.data());
    for (int i = 0; i < n; ++i) out[i] = v[i];
  } else {
    glGetDoublev(pname, out.data());
  }
  return PushAll(L, out.data(), n);
}
int Enabled(lua_State* L) {
  lua_pushboolean(L, glIsEnabled(E(L, 1)));
  return 1;
}
// error(): the pending GL error's name, "NO_ERROR" for none.
int Error(lua_State* L) {
  GLenum e = glGetError();
  lua_pushstring(L, e == GL_NO_ERROR ? "NO_ERROR" : get_str_gl_enum(e));
  return 1;
}
int Value(lua_State* L) {
  lua_pushnumber(L, E(L, 1));
  return 1;
}
// pointer(pname): GL's pointer as a light userdata (nil for null).
int Pointer(lua_State* L) {
  void* p = nullptr;
  glGetPointerv(E(L, 1), &p);
  if (p) lua_pushlightuserdata(L, p); else lua_pushnil(L);
  return 1;
}
// pixel(x, y): one pixel's RGBA bytes as four results.
int Pixel(lua_State* L) {
  GLubyte rgba[4] = {0};
  ReadRgba(N(L, 1, 0), N(L, 2, 0), 1, 1, GL_RGBA, rgba);
  return PushAll(L, rgba, 4);
}
// pixels(x, y, w, h): a table of the rectangle's RGBA bytes.
int Pixels(lua_State* L) {
  GLint x = luaL_checkint(L, 1), y = luaL_checkint(L, 2);
  GLint w = luaL_checkint(L, 3), h = luaL_checkint(L, 4);
  luaL_argcheck(L, w > 0 && h > 0 && w * h <= 65536, 3, "small rectangle");
  std::vector<GLubyte> bytes(static_cast<size_t>(w) * h * 4);
  ReadRgba(x, y, w, h, GL_RGBA, bytes.data());
  return PushTable(L, bytes.data(), static_cast<int>(bytes.size()));
}
int PixelStore(lua_State* L) {
  glPixelStorei(E(L, 1), N(L, 2, 0));
  return 0;
}
int Depth(lua_State* L) {
  GLfloat d = -1;
  glReadPixels(N(L, 1, 0), N(L, 2, 0), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
  lua_pushnumber(L, d);
  return 1;
}
// stipple(): the 128 bytes of the polygon stipple.
int Stipple(lua_State* L) {
  GLubyte bytes[128 + 64] = {0};
  {
    DefaultPack pack;
    glGetPolygonStipple(bytes);
  }
  return PushTable(L, bytes, 128);
}
int Light(lua_State* L) {
  GLfloat v[16] = {0};
  glGetLightfv(E(L, 1), E(L, 2), v);
  return PushAll(L, v, N(L, 3, 4));
}
int Material(lua_State* L) {
  GLfloat v[16] = {0};
  glGetMaterialfv(E(L, 1), E(L, 2), v);
  return PushAll(L, v, N(L, 3, 4));
}
int LightModel(lua_State* L) {
  GLfloat v[16] = {0};
  glGetFloatv(E(L, 1), v);
  return PushAll(L, v, N(L, 2, 4));
}
int TexEnv(lua_State* L) {
  GLfloat v[16] = {0};
  glGetTexEnvfv(GL_TEXTURE_ENV, E(L, 1), v);
  return PushAll(L, v, N(L, 2, 1));
}
// tex_param(target, pname [, n]), tex_gen(coord, pname [, n]).
int TexParam(lua_State* L) {
  GLfloat v[16] = {0};
  glGetTexParameterfv(E(L, 1), E(L, 2), v);
  int n = N(L, 3, 1);
  luaL_argcheck(L, n >= 0 && n <= 16, 3, "0 to 16 values");
  return PushAll(L, v, n);
}
int TexGen(lua_State* L) {
  GLdouble v[16] = {0};
  glGetTexGendv(E(L, 1), E(L, 2), v);
  int n = N(L, 3, 1);
  luaL_argcheck(L, n >= 0 && n <= 16, 3, "0 to 16 values");
  return PushAll(L, v, n);
}
// tex_level(target, level, pname): glGetTexLevelParameteriv.
int TexLevel(lua_State* L) {
  GLint v = 0;
  glGetTexLevelParameteriv(E(L, 1), N(L, 2, 0), E(L, 3), &v);
  lua_pushnumber(L, v);
  return 1;
}
// texbytes([first [, count]]): the bound 2D texture's level 0 as RGBA
// bytes, tightly packed.
int TexBytes(lua_State* L) {
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  std::vector<GLubyte> bytes(static_cast<size_t>(w) * h * 4 + 4);
  {
    DefaultPack pack;
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  }
  int first = N(L, 1, 0), count = N(L, 2, 4);
  lua_createtable(L, count, 0);
  for (int i = 0; i < count && first + i < w * h * 4; ++i) {
    lua_pushnumber(L, bytes[first + i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}
int ClipPlane(lua_State* L) {
  GLdouble v[4] = {0};
  glGetClipPlane(E(L, 1), v);
  return PushAll(L, v, 4);
}
// pixel_map(map, n): glGetPixelMapfv into a large buffer.
int PixelMap(lua_State* L) {
  std::vector<GLfloat> v(65536, 0.0f);
  GLenum map = E(L, 1);
  int n = luaL_checkint(L, 2);
  luaL_argcheck(L, n >= 0 && n <= 64, 2, "0 to 64 values");
  glGetPixelMapfv(map, v.data());
  return PushAll(L, v.data(), n);
}
// map(target, query, n): glGetMapdv.
int Map(lua_State* L) {
  std::vector<GLdouble> v(4096, 0.0);
  GLenum target = E(L, 1), query = E(L, 2);
  int n = luaL_checkint(L, 3);
  luaL_argcheck(L, n >= 0 && n <= 64, 3, "0 to 64 values");
  glGetMapdv(target, query, v.data());
  return PushAll(L, v.data(), n);
}
int Shader(lua_State* L) {
  GLint v = -1;
  glGetShaderiv(Id(L, 1), E(L, 2), &v);
  lua_pushnumber(L, v);
  return 1;
}
int Program(lua_State* L) {
  GLint v = -1;
  glGetProgramiv(Id(L, 1), E(L, 2), &v);
  lua_pushnumber(L, v);
  return 1;
}
int Uniform(lua_State* L) {
  GLfloat v[16] = {0};
  glGetUniformfv(Id(L, 1), N(L, 2, 0), v);
  return PushAll(L, v, N(L, 3, 1));
}
int Attrib(lua_State* L) {
  GLfloat v[4] = {0};
  glGetVertexAttribfv(Id(L, 1), GL_CURRENT_VERTEX_ATTRIB, v);
  return PushAll(L, v, 4);
}

// kept(kind): the binding's kept buffer of kind 0 to 7 (vertex, texture
// coordinate, colour, normal, index, edge flag, selection, feedback) and
// its length.
const GlKeptArray& Kept(lua_State* L) {
  int kind = static_cast<int>(luaL_checkinteger(L, 1));
  luaL_argcheck(L, kind >= 0 && kind < GLBIND_KEPT_KINDS, 1, "kept kind");
  return glbind_kept_array(static_cast<GlClientArray>(kind));
}
int KeptBuffer(lua_State* L) {
  const GlKeptArray& kept = Kept(L);
  if (kept.data) lua_pushlightuserdata(L, kept.data); else lua_pushnil(L);
  lua_pushnumber(L, kept.values);
  return 2;
}
// kept_values(kind, n): the first n values of that buffer as GL left
// them, read with the buffer's own element type.
int KeptValues(lua_State* L) {
  int kind = static_cast<int>(luaL_checkinteger(L, 1));
  const GlKeptArray& kept = Kept(L);
  int n = static_cast<int>(luaL_checkinteger(L, 2));
  luaL_argcheck(L, kept.data && n >= 0 && n <= kept.values, 2, "within the kept buffer");
  switch (kind) {
    case GLBIND_EDGEFLAG_ARRAY: return PushTable(L, static_cast<GLboolean*>(kept.data), n);
    case GLBIND_SELECT_BUFFER: return PushTable(L, static_cast<GLuint*>(kept.data), n);
    case GLBIND_FEEDBACK_BUFFER: return PushTable(L, static_cast<GLfloat*>(kept.data), n);
    default: return PushTable(L, static_cast<GLdouble*>(kept.data), n);
  }
}

// enable(cap, on) and client_state(array, on).
int Enable(lua_State* L) {
  if (lua_toboolean(L, 2)) glEnable(E(L, 1)); else glDisable(E(L, 1));
  return 0;
}
int ClientState(lua_State* L) {
  if (lua_toboolean(L, 2)) glEnableClientState(E(L, 1));
  else glDisableClientState(E(L, 1));
  return 0;
}
// texture(target, width, height, bytes): a new texture bound to target,
// RGBA bytes uploaded with unpack alignment 1; returns its name.
int Texture(lua_State* L) {
  GLenum target = E(L, 1);
  GLint w = luaL_checkint(L, 2), h = luaL_checkint(L, 3);
  luaL_checktype(L, 4, LUA_TTABLE);
  luaL_argcheck(L, w > 0 && h > 0 && w * h <= 4096, 2, "small texture");
  std::vector<GLubyte> bytes(static_cast<size_t>(w) * h * 4, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    lua_rawgeti(L, 4, static_cast<int>(i + 1));
    bytes[i] = static_cast<GLubyte>(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(target, id);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (target == GL_TEXTURE_1D)
    glTexImage1D(target, 0, GL_RGBA, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  else
    glTexImage2D(target, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  lua_pushnumber(L, id);
  return 1;
}
int Bind(lua_State* L) {
  glBindTexture(E(L, 1), Id(L, 2));
  return 0;
}
// clear(r, g, b, a): clears the colour buffer.
int Clear(lua_State* L) {
  glClearColor(luaL_checknumber(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3),
               luaL_checknumber(L, 4));
  glClear(GL_COLOR_BUFFER_BIT);
  return 0;
}
int CreateShader(lua_State* L) {
  lua_pushnumber(L, glCreateShader(E(L, 1)));
  return 1;
}
int CreateProgram(lua_State* L) {
  lua_pushnumber(L, glCreateProgram());
  return 1;
}
int GenFramebuffer(lua_State* L) {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  lua_pushnumber(L, id);
  return 1;
}
int GenRenderbuffer(lua_State* L) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  lua_pushnumber(L, id);
  return 1;
}
int Log(lua_State* L) {
  lua_pushlstring(L, g_log.data(), g_log.size());
  g_log.clear();
  return 1;
}
// snapshot(path, w, h): the bottom-left w x h pixels of the read buffer
// as an opaque PNG.
int Snapshot(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  Shot shot;
  shot.width = N(L, 2, 0);
  shot.height = N(L, 3, 0);
  std::vector<GLubyte> bottom_up(static_cast<size_t>(shot.width) * shot.height * 4);
  ReadRgba(0, 0, shot.width, shot.height, GL_RGBA, bottom_up.data());
  const size_t row = static_cast<size_t>(shot.width) * 4;
  for (int y = shot.height - 1; y >= 0; --y)
    shot.rgba.insert(shot.rgba.end(), bottom_up.begin() + y * row,
                     bottom_up.begin() + (y + 1) * row);
  for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
  if (!WritePng(shot, path)) return luaL_error(L, "cannot write %s", path);
  return 0;
}

const luaL_Reg kRaw[] = {
    {"get", Get},             {"enabled", Enabled},
    {"error", Error},         {"value", Value},
    {"pointer", Pointer},     {"pixel", Pixel},
    {"pixels", Pixels},       {"pixelstore", PixelStore},
    {"depth", Depth},         {"stipple", Stipple},
    {"light", Light},         {"material", Material},
    {"lightmodel", LightModel}, {"texenv", TexEnv},
    {"tex_param", TexParam},  {"tex_gen", TexGen},
    {"tex_level", TexLevel},  {"texbytes", TexBytes},
    {"clipplane", ClipPlane}, {"pixel_map", PixelMap},
    {"map", Map},             {"shader", Shader},
    {"program", Program},     {"uniform", Uniform},
    {"attrib", Attrib},       {"kept", KeptBuffer},
    {"kept_values", KeptValues}, {"enable", Enable},
    {"client_state", ClientState}, {"texture", Texture},
    {"bind", Bind},           {"clear", Clear},
    {"createshader", CreateShader}, {"createprogram", CreateProgram},
    {"genframebuffer", GenFramebuffer}, {"genrenderbuffer", GenRenderbuffer},
    {"log", Log},             {"snapshot", Snapshot},
    {nullptr, nullptr},
};

int Count(const luaL_Reg* list) {
  int n = 0;
  while (list[n].name) ++n;
  return n;
}

bool RunFile(lua_State* L, const char* path) {
  if (luaL_loadfile(L, path) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    fprintf(stderr, "%s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s SUPPORT.lua SCRIPT.lua\n", argv[0]);
    return 2;
  }
  LogToFunction(KeepLog, false);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("gl", 0, 0, kWindowSize, kWindowSize,
                                        SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  luaopen_opengl_ext(L);
  lua_settop(L, 0);
  luaL_register(L, "raw", kRaw);
  lua_pushnumber(L, Count(glbind_common_functions));
  lua_setfield(L, -2, "common_count");
  lua_pushnumber(L, Count(glbind_main_functions));
  lua_setfield(L, -2, "main_count");
  lua_pushnumber(L, Count(glbind_ext_functions));
  lua_setfield(L, -2, "ext_count");
  lua_newtable(L);
  const luaL_Reg* lists[] = {glbind_common_functions, glbind_main_functions, glbind_ext_functions};
  int k = 0;
  for (const luaL_Reg* list : lists)
    for (; list->name; ++list) {
      lua_pushstring(L, list->name);
      lua_rawseti(L, -2, ++k);
    }
  lua_setfield(L, -2, "names");
  lua_settop(L, 0);

  bool ok = RunFile(L, argv[1]) && RunFile(L, argv[2]);
  if (ok) {
    lua_getglobal(L, "failures");
    ok = lua_tonumber(L, -1) == 0;
    if (!ok) fprintf(stderr, "%d failed checks\n", static_cast<int>(lua_tonumber(L, -1)));
  }
  lua_close(L);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (ok) printf("ok\n");
  return ok ? 0 : 1;
}
