// Runs a Lua test script against `gl` inside a real GL context.
//   gl_lua_runner PRELUDE SCRIPT
// The script sees `gl` as the engine opens it, the prelude's checks, and
// `glraw`: a few readers that ask GL directly, so a test can see the state a
// `gl` call left without going through the binding it tests.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "torvy/GlBind_common.h"

extern "C" {
#include "lualib.h"
}

namespace {

// An enum given as one exact name or as a number.
GLenum RawEnum(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return static_cast<GLenum>(lua_tonumber(L, index));
  size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  GLenum value = get_enum(text, static_cast<int>(length));
  if (value == ENUM_ERROR) luaL_error(L, "glraw: no enum named '%s'", text);
  return value;
}

// glraw.get(kind, pname, n): n values of glGet{Integer,Double,Float}v
// ("i", "d", "f") as separate results; the buffer is far larger than n.
int RawGet(lua_State* L) {
  const char* kind = luaL_checkstring(L, 1);
  GLenum pname = RawEnum(L, 2);
  int n = static_cast<int>(luaL_optinteger(L, 3, 1));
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
  for (int i = 0; i < n; ++i) lua_pushnumber(L, out[i]);
  return n;
}

int RawEnabled(lua_State* L) {
  lua_pushboolean(L, glIsEnabled(RawEnum(L, 1)));
  return 1;
}

// glraw.error(): the pending GL error's name, "NO_ERROR" for none.
int RawError(lua_State* L) {
  GLenum e = glGetError();
  lua_pushstring(L, e == GL_NO_ERROR ? "NO_ERROR" : get_str_gl_enum(e));
  return 1;
}

int RawValue(lua_State* L) {
  lua_pushnumber(L, RawEnum(L, 1));
  return 1;
}

// glraw.pointer(pname): GL's pointer as a light userdata (nil for null).
int RawPointer(lua_State* L) {
  void* p = nullptr;
  glGetPointerv(RawEnum(L, 1), &p);
  if (p) lua_pushlightuserdata(L, p); else lua_pushnil(L);
  return 1;
}

// glraw.kept(kind): the binding's kept buffer of kind 0 to 7 (vertex,
// texture coordinate, colour, normal, index, edge flag, selection,
// feedback) and its length.
int RawKept(lua_State* L) {
  int kind = static_cast<int>(luaL_checkinteger(L, 1));
  luaL_argcheck(L, kind >= 0 && kind < GLBIND_KEPT_KINDS, 1, "kept kind");
  const GlKeptArray& kept = glbind_kept_array(static_cast<GlClientArray>(kind));
  if (kept.data) lua_pushlightuserdata(L, kept.data); else lua_pushnil(L);
  lua_pushnumber(L, kept.values);
  return 2;
}

// glraw.pixels(x, y, w, h): RGBA bytes read with the default pack settings.
int RawPixels(lua_State* L) {
  GLint x = luaL_checkint(L, 1), y = luaL_checkint(L, 2);
  GLint w = luaL_checkint(L, 3), h = luaL_checkint(L, 4);
  luaL_argcheck(L, w > 0 && h > 0 && w * h <= 65536, 3, "small rectangle");
  std::vector<GLubyte> bytes(static_cast<size_t>(w) * h * 4);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glPopClientAttrib();
  lua_createtable(L, static_cast<int>(bytes.size()), 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    lua_pushnumber(L, bytes[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// glraw.stipple(): the 128 bytes of the polygon stipple, default packing.
int RawStipple(lua_State* L) {
  GLubyte bytes[128 + 64];
  memset(bytes, 0, sizeof bytes);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glGetPolygonStipple(bytes);
  glPopClientAttrib();
  lua_createtable(L, 128, 0);
  for (int i = 0; i < 128; ++i) {
    lua_pushnumber(L, bytes[i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

// glraw.tex_level(target, level, pname): glGetTexLevelParameteriv.
int RawTexLevel(lua_State* L) {
  GLint v = 0;
  glGetTexLevelParameteriv(RawEnum(L, 1), luaL_checkint(L, 2), RawEnum(L, 3), &v);
  lua_pushnumber(L, v);
  return 1;
}

// glraw.tex_param(target, pname [, n]): n values of glGetTexParameterfv.
int RawTexParam(lua_State* L) {
  GLfloat v[16] = {0};
  glGetTexParameterfv(RawEnum(L, 1), RawEnum(L, 2), v);
  int n = static_cast<int>(luaL_optinteger(L, 3, 1));
  for (int i = 0; i < n && i < 16; ++i) lua_pushnumber(L, v[i]);
  return n;
}

// glraw.tex_gen(coord, pname, n): glGetTexGendv.
int RawTexGen(lua_State* L) {
  GLdouble v[16] = {0};
  glGetTexGendv(RawEnum(L, 1), RawEnum(L, 2), v);
  int n = static_cast<int>(luaL_optinteger(L, 3, 1));
  for (int i = 0; i < n && i < 16; ++i) lua_pushnumber(L, v[i]);
  return n;
}

// glraw.pixel_map(map, n): glGetPixelMapfv into a large buffer.
int RawPixelMap(lua_State* L) {
  std::vector<GLfloat> v(65536, 0.0f);
  GLenum map = RawEnum(L, 1);
  int n = luaL_checkint(L, 2);
  luaL_argcheck(L, n >= 0 && n <= 64, 2, "0 to 64 values");
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glGetPixelMapfv(map, v.data());
  glPopClientAttrib();
  for (int i = 0; i < n; ++i) lua_pushnumber(L, v[i]);
  return n;
}

// glraw.map(target, query, n): glGetMapdv.
int RawMap(lua_State* L) {
  std::vector<GLdouble> v(4096, 0.0);
  GLenum target = RawEnum(L, 1), query = RawEnum(L, 2);
  int n = luaL_checkint(L, 3);
  luaL_argcheck(L, n >= 0 && n <= 64, 3, "0 to 64 values");
  glGetMapdv(target, query, v.data());
  for (int i = 0; i < n; ++i) lua_pushnumber(L, v[i]);
  return n;
}

// glraw.kept_values(kind, n): the first n values of the binding's kept
// buffer of `kind` (0 to 7: the six arrays, selection, feedback) as GL left
// them, read with the buffer's own element type.
int RawKeptValues(lua_State* L) {
  int kind = static_cast<int>(luaL_checkinteger(L, 1));
  luaL_argcheck(L, kind >= 0 && kind < GLBIND_KEPT_KINDS, 1, "kept kind");
  const GlKeptArray& kept = glbind_kept_array(static_cast<GlClientArray>(kind));
  int n = static_cast<int>(luaL_checkinteger(L, 2));
  luaL_argcheck(L, kept.data && n >= 0 && n <= kept.values, 2, "within the kept buffer");
  lua_createtable(L, n, 0);
  for (int i = 0; i < n; ++i) {
    lua_Number v = 0;
    switch (kind) {
      case GLBIND_EDGEFLAG_ARRAY: v = static_cast<GLboolean*>(kept.data)[i]; break;
      case GLBIND_SELECT_BUFFER: v = static_cast<GLuint*>(kept.data)[i]; break;
      case GLBIND_FEEDBACK_BUFFER: v = static_cast<GLfloat*>(kept.data)[i]; break;
      default: v = static_cast<GLdouble*>(kept.data)[i]; break;
    }
    lua_pushnumber(L, v);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

// glraw.enable(cap, on) and glraw.client_state(array, on).
int RawEnable(lua_State* L) {
  if (lua_toboolean(L, 2)) glEnable(RawEnum(L, 1)); else glDisable(RawEnum(L, 1));
  return 0;
}

int RawClientState(lua_State* L) {
  if (lua_toboolean(L, 2)) glEnableClientState(RawEnum(L, 1));
  else glDisableClientState(RawEnum(L, 1));
  return 0;
}

// glraw.texture(target, width, height, bytes): a new texture bound to
// target, RGBA bytes uploaded with unpack alignment 1; returns its name.
int RawTexture(lua_State* L) {
  GLenum target = RawEnum(L, 1);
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
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (target == GL_TEXTURE_1D)
    glTexImage1D(target, 0, GL_RGBA, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  else
    glTexImage2D(target, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glPopClientAttrib();
  lua_pushnumber(L, id);
  return 1;
}

// glraw.bind(target, id): glBindTexture.
int RawBind(lua_State* L) {
  glBindTexture(RawEnum(L, 1), static_cast<GLuint>(luaL_checknumber(L, 2)));
  return 0;
}

// glraw.clear(r, g, b, a): clears the colour buffer.
int RawClear(lua_State* L) {
  glClearColor(luaL_checknumber(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3),
               luaL_checknumber(L, 4));
  glClear(GL_COLOR_BUFFER_BIT);
  return 0;
}

const luaL_Reg kRaw[] = {
    {"kept_values", RawKeptValues}, {"enable", RawEnable}, {"client_state", RawClientState},
    {"texture", RawTexture}, {"clear", RawClear}, {"bind", RawBind},
    {"get", RawGet},           {"enabled", RawEnabled},    {"error", RawError},
    {"value", RawValue},       {"pointer", RawPointer},    {"kept", RawKept},
    {"pixels", RawPixels},     {"stipple", RawStipple},    {"tex_level", RawTexLevel},
    {"tex_param", RawTexParam}, {"tex_gen", RawTexGen},    {"pixel_map", RawPixelMap},
    {"map", RawMap},           {nullptr, nullptr},
};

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
    fprintf(stderr, "usage: %s PRELUDE SCRIPT\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window =
      SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    fprintf(stderr, "no GL context: %s\n", SDL_GetError());
    return 1;
  }
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  lua_settop(L, 0);
  luaL_register(L, "glraw", kRaw);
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
