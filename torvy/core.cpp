#include "core.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <luabind/luabind.hpp>

#include "Font.h"
#include "Input.h"
#include "InputStream.h"
#include "System.h"
#include "VundFrameFocus.h"
#include "VundFrameTableau.h"
#include "VundFrameViews.h"
#include "VundWindow.h"
#include "GlBind_common.h"
#include "args.h"
#include "debug.h"
#include "keybridge.h"
#include "layer.h"
#include "perfbar.h"
#include "perfbar_frame.h"
#include "screenshot.h"
#include "script_interface.h"
#include "sounds.h"
#include "util.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

int phys_screenx = 0, phys_screeny = 0;
lua_State* L = nullptr;
std::string last_preserved_token;
TableauFrame* world = nullptr;
Layer* uilayer = nullptr;
bool exiting = false;
std::vector<unsigned int> to_delete_lists, to_delete_shaders, to_delete_programs,
    to_delete_framebuffers, to_delete_renderbuffers, to_delete_textures;

namespace {

int exit_status = 0;

// The error value on top of L becomes readable text before LUA_CHECK logs
// it: a table or nil thrown by a script has no string of its own.
#define HOST_LUA_CHECK()                                  \
  do {                                                    \
    std::string text_ = lua_error_text(L, -1);            \
    lua_pop(L, 1);                                        \
    lua_pushstring(L, text_.c_str());                     \
    LUA_CHECK(L);                                         \
  } while (0)

// Pushes generic_wrap and the callback it is to call; the arguments follow.
void push_wrapped(const char* callback) {
  lua_getglobal(L, "generic_wrap");
  lua_getglobal(L, callback);
}

// A per-frame call failed: the scripts still get to hand over their token.
void per_frame_call_failed() {
  LOGF("Crash\n");
  LOGF("%s", lua_error_text(L, -1).c_str());
  meltdown();
  CHECK(0);
}

// A call from inside the frame's drawing or input failed.
void callback_failed() {
  LOGF("%s", lua_error_text(L, -1).c_str());
  meltdown();
  CHECK(0);
}

// Stops once a load and its run succeed; the error stays on top otherwise.
bool load_and_run(const std::string& path) {
  if (luaL_loadfile(L, path.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) return true;
  return false;
}

void delete_queued_gl_names() {
  for (GLuint name : to_delete_lists) glDeleteLists(name, 1);
  for (GLuint name : to_delete_shaders) glDeleteShader(name);
  for (GLuint name : to_delete_programs) glDeleteProgram(name);
  for (GLuint name : to_delete_framebuffers) glDeleteFramebuffers(1, &name);
  for (GLuint name : to_delete_renderbuffers) glDeleteRenderbuffers(1, &name);
  for (GLuint name : to_delete_textures) glDeleteTextures(1, &name);
  to_delete_lists.clear();
  to_delete_shaders.clear();
  to_delete_programs.clear();
  to_delete_framebuffers.clear();
  to_delete_renderbuffers.clear();
  to_delete_textures.clear();
}

// The profiler snippet; a folder we cannot write to is no reason to end a game.
const char kProfilerSnippet[] =
    "if pepperfish_profiler then "
    "  pepperfish_profiler:stop() "
    "  local file, err = io.open(\"profile_%d.txt\", \"w\") "
    "  if file then "
    "    pepperfish_profiler:report(file) "
    "    file:close() "
    "  else "
    "    print(\"profile not written: \" .. tostring(err)) "
    "  end "
    "end";

}  // namespace

std::string lua_error_text(lua_State* state, int index) {
  int type = lua_type(state, index);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    size_t length = 0;
    lua_pushvalue(state, index);
    const char* text = lua_tolstring(state, -1, &length);
    std::string result(text, length);
    lua_pop(state, 1);
    return result;
  }
  return std::string("(error object is a ") + lua_typename(state, type) + " value)";
}

void TriggerExit() { exiting = true; }

void script_exit(int status) {
  exit_status = status;
  exiting = true;
}

int torvy_exit_status() { return exit_status; }

void meltdown() {
  push_wrapped("fuckshit");
  if (lua_pcall(L, 1, 1, 0) != 0) HOST_LUA_CHECK();
  int type = lua_type(L, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) last_preserved_token = lua_tostring(L, -1);
  lua_pop(L, 1);
}

void adaptaload(const std::string& name) {
  if (load_and_run("data/" + name)) return;
  lua_pop(L, 1);
  if (load_and_run("torvy/" + name)) return;
  HOST_LUA_CHECK();
}

void adaptaload_wrapped(const std::string& name, int argc, const char** argv) {
  static const char* const prefixes[] = {"data/", "torvy/", ""};
  bool loaded = false;
  for (const char* prefix : prefixes) {
    if (loaded) break;
    std::string chunk = std::string("file_temp, file_err = loadfile(\"") + prefix + name +
                        "\"); assert(file_temp, file_err)";
    if (luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) {
      loaded = true;
    } else if (prefix[0] != '\0') {
      lua_pop(L, 1);
    }
  }
  if (!loaded) HOST_LUA_CHECK();

  // generic_wrap, the chunk, the platform and every argument.
  if (!lua_checkstack(L, argc + 3)) {
    LOGF("%d arguments are more than the stage script can be handed\n", argc);
    CHECK(lua_checkstack(L, argc + 3));
  }
  lua_getglobal(L, "generic_wrap");
  lua_getglobal(L, "file_temp");
  lua_pushstring(L, game_platform);
  for (int i = 0; i < argc; i++) lua_pushstring(L, argv[i]);
  if (lua_pcall(L, argc + 2, 0, 0) != 0) HOST_LUA_CHECK();
  if (luaL_dostring(L, "file_temp, file_err = nil, nil") != 0) HOST_LUA_CHECK();
}

void luainit(int argc, const char** argv) {
  L = luaL_newstate();
  CHECK(L);
  luaL_openlibs(L);
  luaopen_opengl(L);
  luaopen_opengl_ext(L);
  lua_settop(L, 0);
  replace_standard_functions(L);
  luabind::open(L);
  register_script_interface(L);

  adaptaload("wrap.lua");
  adaptaload_wrapped("stage.lua", argc, argv);

  if (!last_preserved_token.empty()) {
    push_wrapped("de_fuckshit");
    lua_pushstring(L, last_preserved_token.c_str());
    if (lua_pcall(L, 2, 0, 0) != 0) HOST_LUA_CHECK();
  }

  uilayer = new Layer;
}

void luashutdown() {
  CHECK(luaL_dostring(L, StringPrintf(kProfilerSnippet, int(time(nullptr))).c_str()) == 0);
  LOGF("lua closing");
  lua_close(L);
  LOGF("lua closed");
  L = nullptr;
  stop_script_sounds();
  if (uilayer != nullptr) {
    delete uilayer;
    uilayer = nullptr;
  }
}

void script_render() {
  push_wrapped("render");
  if (lua_pcall(L, 1, 0, 0) != 0) callback_failed();
}

void script_key(const std::string& name, const std::string& typed, const std::string& type) {
  push_wrapped("UI_Key");
  lua_pushstring(L, name.c_str());
  lua_pushstring(L, typed.c_str());
  lua_pushstring(L, type.c_str());
  if (lua_pcall(L, 4, 0, 0) != 0) callback_failed();
}

void torvy_init(const std::string& title, const std::string& fontfile, int width,
                int height, int argc, const char** argv) {
  phys_screenx = width;
  phys_screeny = height;
  LogToFunction(log_to_debugstring, false);
  SetFatalErrorHandler(fatal, false);
  System::Init();
  keep_presented_frames(window());
  setInitFlagFile("torvy/settings");
  initProgram(&argc, &argv);

  window()->SetTitle(title);
  VundWindowSettings gws;
  gws.stencil_bits = 0;
  gws.is_resizable = false;
  gws.min_width = 128;
  gws.min_height = 128;
  gws.min_aspect_ratio = float(width) / float(height);
  gws.min_inverse_aspect_ratio = float(height) / float(width);
  ASSERT(window()->Create(width, height, false, gws));
  window()->SetVSync(true);

  char cwd[4096];
  LOGF("path: %s\n", getcwd(cwd, sizeof(cwd)) ? cwd : "(unknown)");
  LOGF("%s\n", fontfile.c_str());
  FILE* probe = fopen(fontfile.c_str(), "rb");
  bool test = probe != nullptr;
  if (probe != nullptr) fclose(probe);
  CHECK(test);
  Font* font = Font::Load(InputStream(fontfile));
  CHECK(font);
  InitDefaultFrameStyle(font);

  world = new TableauFrame;
  ListId bar = world->AddChild(new Perfbar, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  world->MoveChild(bar, 100000);
  window()->AddFrame(new FocusFrame(world), 0.5f, 0.5f, 0.5f, 0.5f, 0);

  luainit(argc, argv);
  KeyList keys;
  keys.BeginKeyListening();
  int last = system()->GetTime();

  while (window()->IsCreated()) {
    system()->Think();
    // The player closed the window inside Think: no context to run on.
    if (!window()->IsCreated()) break;
    // A minimised window draws nothing; the bar must not grow without end.
    restartPerformanceBarIfNotDrawn();

    int now = system()->GetTime();
    {
      PerfStack block(0, 0, 0.5f);
      push_wrapped("UI_Loop");
      lua_pushnumber(L, now - last);
      if (lua_pcall(L, 2, 0, 0) != 0) per_frame_call_failed();
    }

    const Input::KeyState* f12 = input()->GetKeyState(kKeyF12);
    if (f12 != nullptr && f12->was_down_this_frame) {
      meltdown();
      luashutdown();
      luainit(argc, argv);
    }

    {
      PerfStack block(0, 0.5f, 0);
      push_wrapped("gcstep");
      if (lua_pcall(L, 1, 0, 0) != 0) per_frame_call_failed();
    }

    delete_queued_gl_names();
    if (exiting) window()->Destroy();
    last = now;
  }

  keys.StopKeyListening();
  meltdown();
  luashutdown();
  clean_up_sounds();
  // The font stays: FreeType is gone with the System, and the process ends.
  System::ShutDown();
  LOGF("exiting");
}
