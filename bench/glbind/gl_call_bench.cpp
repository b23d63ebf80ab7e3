// Main-thread CPU time of the `gl` calls a script makes each frame, in a
// real GL context with `gl` opened as the engine opens it. Each case is a
// Lua loop; "nothing" is the same loop calling a C function that does
// nothing, so case - nothing is what the binding and GL add per call.
//   gl_call_bench [rounds [name part]]   (only the cases whose name holds it)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>
#include <vector>

#include "torvy/GlBind_common.h"
#include "torvy/GlBind_ext.h"

extern "C" {
#include "lualib.h"
}

namespace {

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int Nothing(lua_State*) { return 0; }

struct Case {
  const char* name;
  int calls;           // calls per run
  const char* script;  // defines run()
};

// The peer benchmark's quads frame: 500 textured quads in immediate mode.
const char* const kQuads = R"(
  local t = 0
  function run()
    t = t + 1
    gl.Enable("BLEND")
    gl.BlendFunc("SRC_ALPHA", "ONE_MINUS_SRC_ALPHA")
    gl.Color(1, 1, 1, 1)
    gl.Begin("QUADS")
    for i = 1, 500 do
      local x = (i * 37 + t * 3) % 960
      local y = (i * 53 + t * 2) % 704
      gl.TexCoord(0, 0) gl.Vertex(x, y)
      gl.TexCoord(1, 0) gl.Vertex(x + 64, y)
      gl.TexCoord(1, 1) gl.Vertex(x + 64, y + 64)
      gl.TexCoord(0, 1) gl.Vertex(x, y + 64)
    end
    gl.End()
  end)";

const Case kCases[] = {
    {"quads frame (500 quads, immediate mode)", 4005, kQuads},
    {"quads frame, gl replaced by nothing", 4005,
     "local fake = {} for name in pairs(gl) do fake[name] = nothing end gl = fake %QUADS%"},
    {"gl.Enable(\"BLEND\")", 10000,
     "function run() for i = 1, 10000 do gl.Enable(\"BLEND\") end end"},
    {"gl.BlendFunc(\"SRC_ALPHA\", \"ONE_MINUS_SRC_ALPHA\")", 10000,
     "function run() for i = 1, 10000 do gl.BlendFunc(\"SRC_ALPHA\", \"ONE_MINUS_SRC_ALPHA\") end end"},
    {"gl.Clear(\"COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT\") (joined names)", 1000,
     "function run() for i = 1, 1000 do gl.Clear(\"COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT\") end end"},
    {"gl.Color(1, 1, 1, 1)", 10000,
     "function run() for i = 1, 10000 do gl.Color(1, 1, 1, 1) end end"},
    {"gl.TexCoord(0, 1)", 10000,
     "function run() for i = 1, 10000 do gl.TexCoord(0, 1) end end"},
    {"gl.Vertex({x, y}) (table form, in Begin/End)", 10000,
     "local v = {0, 0} function run() gl.Begin(\"POINTS\") for i = 1, 10000 do gl.Vertex(v) end gl.End() end"},
    {"gl.Translate(0, 0, 0)", 10000,
     "function run() for i = 1, 10000 do gl.Translate(0, 0, 0) end end"},
    {"nothing(1, 1, 1, 1) (a C function doing nothing)", 10000,
     "function run() for i = 1, 10000 do nothing(1, 1, 1, 1) end end"},
};

// Median of `rounds` runs of `run()` in ms of main-thread CPU.
double Measure(lua_State* L, int rounds) {
  std::vector<double> times;
  for (int r = 0; r < rounds + 5; ++r) {
    lua_getglobal(L, "run");
    double start = ThreadCpuMs();
    if (lua_pcall(L, 0, 0, 0) != 0) {
      fprintf(stderr, "%s\n", lua_tostring(L, -1));
      exit(1);
    }
    glFinish();  // the frame's drawing is done before the next one starts
    double ms = ThreadCpuMs() - start;
    if (r >= 5) times.push_back(ms);  // the first runs warm up
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? atoi(argv[1]) : 200;
  const char* only = argc > 2 ? argv[2] : "";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("gl_call_bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    fprintf(stderr, "no GL context: %s\n", SDL_GetError());
    return 1;
  }
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, 1024, 768, 0, -1, 1);
  printf("main-thread CPU, median of %d runs each:\n", rounds);
  for (const Case& c : kCases) {
    if (!strstr(c.name, only)) continue;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaopen_opengl(L);
    luaopen_opengl_ext(L);
    lua_settop(L, 0);
    lua_register(L, "nothing", Nothing);
    std::string script = c.script;
    size_t at = script.find("%QUADS%");
    if (at != std::string::npos) script.replace(at, 7, kQuads);
    if (luaL_dostring(L, script.c_str()) != 0) {
      fprintf(stderr, "%s: %s\n", c.name, lua_tostring(L, -1));
      return 1;
    }
    double ms = Measure(L, rounds);
    printf("  %-62s %8.3f ms a run, %6.1f ns a call\n", c.name, ms, ms * 1e6 / c.calls);
    lua_close(L);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
