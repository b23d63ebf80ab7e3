// Runs one Lua test script with `gl` opened in a real GL context, as the
// engine opens it, plus `raw`: direct GL reads that check what the binding
// did without going through it.
//   gl_lua_host SUPPORT.lua SCRIPT.lua
#include <SDL.h>
#include <png.h>

#include <csetjmp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "torvy/GlBind_common.h"
#include "torvy/GlBind_ext.h"
#include "Vund/source/Base.h"

extern "C" {
#include "lualib.h"
}

namespace {

std::string g_log;

void KeepLog(const std::string& line) { g_log += line; }

GLenum E(lua_State* L, int i) { return static_cast<GLenum>(luaL_checknumber(L, i)); }
int N(lua_State* L, int i, int fallback) { return static_cast<int>(luaL_optnumber(L, i, fallback)); }

template <typename T>
int PushAll(lua_State* L, const T* v, int n) {
  for (int i = 0; i < n; ++i) lua_pushnumber(L, static_cast<lua_Number>(v[i]));
  return n;
}

int Getd(lua_State* L) {
  GLdouble v[64] = {0};
  glGetDoublev(E(L, 1), v);
  return PushAll(L, v, N(L, 2, 1));
}
int Geti(lua_State* L) {
  GLint v[64] = {0};
  glGetIntegerv(E(L, 1), v);
  return PushAll(L, v, N(L, 2, 1));
}
int Enabled(lua_State* L) {
  lua_pushboolean(L, glIsEnabled(E(L, 1)));
  return 1;
}
int Error(lua_State* L) {
  lua_pushnumber(L, glGetError());
  return 1;
}
int Pointer(lua_State* L) {
  void* p = nullptr;
  glGetPointerv(E(L, 1), &p);
  lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<uintptr_t>(p)));
  return 1;
}
int Pixel(lua_State* L) {
  GLubyte rgba[4] = {0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(N(L, 1, 0), N(L, 2, 0), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return PushAll(L, rgba, 4);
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
int TexParam(lua_State* L) {
  GLfloat v[16] = {0};
  glGetTexParameterfv(E(L, 1), E(L, 2), v);
  return PushAll(L, v, N(L, 3, 1));
}
int TexLevel(lua_State* L) {
  GLint v = 0;
  glGetTexLevelParameteriv(E(L, 1), N(L, 2, 0), E(L, 3), &v);
  lua_pushnumber(L, v);
  return 1;
}
// The bound 2D texture's level 0 as RGBA bytes, tightly packed.
int TexBytes(lua_State* L) {
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  std::vector<GLubyte> bytes(static_cast<size_t>(w) * h * 4 + 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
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
int Shader(lua_State* L) {
  GLint v = -1;
  glGetShaderiv(static_cast<GLuint>(luaL_checknumber(L, 1)), E(L, 2), &v);
  lua_pushnumber(L, v);
  return 1;
}
int Program(lua_State* L) {
  GLint v = -1;
  glGetProgramiv(static_cast<GLuint>(luaL_checknumber(L, 1)), E(L, 2), &v);
  lua_pushnumber(L, v);
  return 1;
}
int Uniform(lua_State* L) {
  GLfloat v[16] = {0};
  glGetUniformfv(static_cast<GLuint>(luaL_checknumber(L, 1)), N(L, 2, 0), v);
  return PushAll(L, v, N(L, 3, 1));
}
int Attrib(lua_State* L) {
  GLfloat v[4] = {0};
  glGetVertexAttribfv(static_cast<GLuint>(luaL_checknumber(L, 1)), GL_CURRENT_VERTEX_ATTRIB, v);
  return PushAll(L, v, 4);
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
// Writes the bottom-left w x h pixels of the read buffer as an RGB PNG.
int Snapshot(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  int w = N(L, 2, 0), h = N(L, 3, 0);
  std::vector<GLubyte> rgb(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  FILE* f = fopen(path, "wb");
  if (!f) return luaL_error(L, "cannot write %s", path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return luaL_error(L, "cannot write %s", path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = h - 1; y >= 0; --y) png_write_row(png, &rgb[static_cast<size_t>(y) * w * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(f);
  return 0;
}

const luaL_Reg kRaw[] = {
    {"getd", Getd},         {"geti", Geti},
    {"enabled", Enabled},   {"error", Error},
    {"pointer", Pointer},   {"pixel", Pixel},
    {"depth", Depth},       {"pixelstore", PixelStore},
    {"light", Light},       {"material", Material},
    {"lightmodel", LightModel}, {"texenv", TexEnv},
    {"texparam", TexParam}, {"texlevel", TexLevel},
    {"texbytes", TexBytes}, {"clipplane", ClipPlane},
    {"shader", Shader},     {"program", Program},
    {"uniform", Uniform},   {"attrib", Attrib},
    {"createshader", CreateShader}, {"createprogram", CreateProgram},
    {"genframebuffer", GenFramebuffer}, {"genrenderbuffer", GenRenderbuffer},
    {"log", Log},           {"snapshot", Snapshot},
    {nullptr, nullptr},
};

int Count(const luaL_Reg* list) {
  int n = 0;
  while (list[n].name) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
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
  SDL_Window* window = SDL_CreateWindow("gl", 0, 0, 128, 128, SDL_WINDOW_OPENGL);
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
  int status = 0;
  for (int i = 1; i <= 2 && status == 0; ++i) {
    status = luaL_loadfile(L, argv[i]) || lua_pcall(L, 0, 0, 0);
    if (status) fprintf(stderr, "%s\n", lua_tostring(L, -1));
  }
  lua_close(L);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status ? 1 : 0;
}
