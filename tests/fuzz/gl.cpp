// The `gl` table as a game's scripts reach it: every function of the table
// (found by walking it, as a script could) called with fuzzed arguments
// (numbers, strings, enum names, tables of any length, nested tables, nil)
// in a real GL context: a hidden SDL window on the virtual display.
//
// Each input gets a fresh Lua state. A context serves 256 inputs (making one
// costs more than most inputs; a new one drops the names they made), and
// what an input left open is ended before the next, so a run over the same
// files in the same order is the same run. Input: a series of calls, each two function
// bytes, an argument count byte and the arguments' bytes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gl_args.h"
#include "torvy/GlBind_common.h"
#include "torvy/GlBind_ext.h"

extern "C" {
#include "lualib.h"
}

namespace {

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
std::vector<std::string> g_functions;  // the table's functions, sorted
std::vector<std::string> g_enums;      // the names the binding knows

lua_State* OpenState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  luaopen_opengl_ext(L);
  lua_settop(L, 0);
  return L;
}

void PushNumbers(lua_State* L, ByteReader* in, int n) {
  lua_createtable(L, n, 0);
  for (int i = 1; i <= n; i++) {
    lua_pushnumber(L, int8_t(in->Byte()));
    lua_rawseti(L, -2, i);
  }
}

void PushArgument(lua_State* L, ByteReader* in) {
  switch (in->Byte() % 12) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushnumber(L, int8_t(in->Byte())); break;
    case 2: lua_pushnumber(L, in->Byte() / 255.0); break;
    case 3: lua_pushnumber(L, int32_t(in->U32())); break;
    case 4: {
      double d;
      uint64_t bits = uint64_t(in->U32()) | (uint64_t(in->U32()) << 32);
      memcpy(&d, &bits, sizeof(d));
      lua_pushnumber(L, d);
      break;
    }
    case 5: {
      const std::string& name = g_enums[(in->Byte() | (in->Byte() << 8)) % g_enums.size()];
      lua_pushstring(L, name.c_str());
      break;
    }
    case 6: {
      std::string names = g_enums[(in->Byte() | (in->Byte() << 8)) % g_enums.size()] + "," +
                          g_enums[(in->Byte() | (in->Byte() << 8)) % g_enums.size()];
      lua_pushstring(L, names.c_str());
      break;
    }
    case 7: {
      std::string s = in->Bytes(in->Byte() % 16);
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case 8: PushNumbers(L, in, in->Byte() % 24); break;
    case 9: {
      // Long tables now and then: the readers' buffers and their caps.
      int n = in->Byte() % 4 == 0 ? (in->Byte() << 4) : in->Byte() % 70;
      lua_createtable(L, n, 0);
      for (int i = 1; i <= n; i++) {
        lua_pushnumber(L, i % 7);
        lua_rawseti(L, -2, i);
      }
      break;
    }
    case 10: {
      int rows = in->Byte() % 6;
      lua_createtable(L, rows, 0);
      for (int r = 1; r <= rows; r++) {
        uint8_t kind = in->Byte();
        if (kind % 5 == 0)
          lua_pushstring(L, "x");
        else
          PushNumbers(L, in, kind % 6);
        lua_rawseti(L, -2, r);
      }
      break;
    }
    default: lua_pushboolean(L, in->Byte() & 1); break;
  }
}

// FUZZ_GL_TRACE=1 prints each call as the script would write it, to read
// what a failing input does.
bool g_trace = false;

void Trace(lua_State* L, const std::string& name, int n) {
  std::string line = "gl." + name + "(";
  for (int i = -n; i < 0; i++) {
    if (i != -n) line += ", ";
    switch (lua_type(L, i)) {
      case LUA_TNUMBER: line += std::to_string(lua_tonumber(L, i)); break;
      case LUA_TSTRING: line += std::string("\"") + lua_tostring(L, i) + "\""; break;
      case LUA_TTABLE: line += "{" + std::to_string(lua_objlen(L, i)) + " values}"; break;
      default: line += lua_typename(L, lua_type(L, i));
    }
  }
  fprintf(stderr, "%s)\n", line.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  g_trace = getenv("FUZZ_GL_TRACE") != nullptr;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fault(std::string("SDL: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  g_window = SDL_CreateWindow("fuzz", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (g_window == nullptr) Fault(std::string("SDL: ") + SDL_GetError());
  g_context = SDL_GL_CreateContext(g_window);
  if (g_context == nullptr) Fault(std::string("SDL: ") + SDL_GetError());
  lua_State* L = OpenState();
  lua_getglobal(L, "gl");
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
      g_functions.push_back(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_close(L);
  std::sort(g_functions.begin(), g_functions.end());
  for (const auto& e : glbind_enum_to_string) g_enums.push_back(e.second);
  if (g_functions.empty() || g_enums.empty()) Fault("the gl table is empty");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = OpenState();
  ByteReader in(data, size);
  try {
    for (int calls = 0; calls < 48 && !in.AtEnd(); calls++) {
      const std::string& name = g_functions[(in.Byte() | (in.Byte() << 8)) % g_functions.size()];
      lua_getglobal(L, "gl");
      lua_getfield(L, -1, name.c_str());
      int n = in.Byte() % 9;
      for (int i = 0; i < n; i++) PushArgument(L, &in);
      KeepBufferSmall(L, name, n);
      KeepNamesFew(L, name, n);
      if (g_trace) Trace(L, name, n);
      lua_pcall(L, n, LUA_MULTRET, 0);  // errors are the binding's answers
      lua_settop(L, 0);
    }
  } catch (const FuzzEnd& end) {
    Fault("the engine ended in a gl call: " + end.message);
  }
  lua_close(L);
  static int runs = 0;
  if (++runs % 256 == 0) {
    SDL_GL_DeleteContext(g_context);
    g_context = SDL_GL_CreateContext(g_window);
    if (g_context == nullptr) Fault(std::string("SDL: ") + SDL_GetError());
  } else {
    // What the input may have left open, and its errors.
    glEnd();
    glEndList();
    while (glGetError() != GL_NO_ERROR) {}
  }
  return 0;
}
