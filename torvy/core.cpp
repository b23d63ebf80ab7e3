#include "core.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Vund/source/Font.h"
#include "Vund/source/Input.h"
#include "Vund/source/InputStream.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/Os.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameTableau.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "args.h"
#include "debug.h"
#include "deferred_deletion.h"
#include "ending.h"
#include "game.h"
#include "game_files.h"
#include "heap.h"
#include "hooks.h"
#include "keybridge.h"
#include "layer.h"
#include "pacing.h"
#include "perfbar.h"
#include "perfbar_frame.h"
#include "screen.h"
#include "screenshot.h"
#include "script_call.h"
#include "script_interface.h"
#include "sounds.h"
#include "traceback.h"
#include "util.h"
#include "world.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

std::string last_preserved_token;
Layer* uilayer = nullptr;

namespace {

// A script call failed, the failure path started (script_call_failed): the
// error on top of L is logged after `first`, the scripts still get to hand
// over their token, and the game ends here.
void callback_failed(const char* first) {
  if (first != nullptr) LOGF("%s", first);
  LOGF("%s", lua_error_text(L, -1).c_str());
  meltdown();
  CHECK(0);
}

int run_file(lua_State* state) {
  const char* path = static_cast<const char*>(lua_touserdata(state, 1));
  lua_pop(state, 1);
  if (luaL_loadfile(state, path) != 0) lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

// Stops once a load and its run succeed; the error stays on top otherwise.
// Protected as a whole: the load itself may run a finaliser.
bool load_and_run(const std::string& path) {
  return lua_cpcall(L, run_file, const_cast<char*>(path.c_str())) == 0;
}

// A fallback that works would hide why the file before it failed, and one
// that fails too would show only its own message: each failed attempt says
// why as it fails. A file that is not there at all is no news.
void log_failed_attempt(const std::string& path, const std::string& message) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return;
  LOGF("%s failed: %s", path.c_str(), message.c_str());
}

int push_global(lua_State* state) {
  lua_gettable(state, LUA_GLOBALSINDEX);
  return 1;
}

// Inside a protected call: pushes a global the engine reads but need not
// find, as the game sees it (a game may keep its globals in a table of its
// own behind _G's metamethods). A guard that raises on the read, as a strict
// game's does for a name it never declared, means the global is not set.
void push_optional_global(lua_State* state, const char* name) {
  lua_pushcfunction(state, push_global);
  lua_pushstring(state, name);
  if (lua_pcall(state, 1, 1, 0) != 0) {
    lua_pop(state, 1);
    lua_pushnil(state);
  }
}

// loadfile's message, which the chunk left in file_err (the chunk wrote it
// as the game sees its globals, and it is read the same way).
struct LoadMessage {
  bool found = false;
  std::string text;
};

int read_load_message(lua_State* state) {
  LoadMessage* message = static_cast<LoadMessage*>(lua_touserdata(state, 1));
  lua_pop(state, 1);
  push_optional_global(state, "file_err");
  // Nothing below calls into Lua: no longjmp can leave the string half made.
  if (lua_isstring(state, -1)) {
    message->found = true;
    message->text = lua_error_text(state, -1);
  }
  lua_pop(state, 1);
  return 0;
}

// The profiler snippet, handed the optional global pepperfish_profiler; a
// folder we cannot write to is no reason to end a game.
const char kProfilerSnippet[] =
    "local pepperfish_profiler = ... "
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

int run_profiler_snippet(lua_State* state) {
  const std::string* snippet = static_cast<const std::string*>(lua_touserdata(state, 1));
  lua_pop(state, 1);
  if (luaL_loadstring(state, snippet->c_str()) != 0) lua_error(state);
  push_optional_global(state, "pepperfish_profiler");
  lua_call(state, 1, 0);
  return 0;
}

}  // namespace

void meltdown() {
  if (call_script("fuckshit", true, nullptr, 0, &last_preserved_token) != 0) LUA_CHECK(L);
}

void adaptaload(GameFile kind) {
  const std::vector<std::string> paths = game_file_candidates(kind);
  for (const std::string& path : paths) {
    if (load_and_run(path)) return;
    if (&path == &paths.back()) break;
    log_failed_attempt(path, lua_error_text(L, -1));
    lua_pop(L, 1);
  }
  LUA_CHECK(L);
}

void adaptaload_wrapped(GameFile kind, int argc, const char** argv) {
  const std::vector<std::string> paths = game_file_candidates(kind);
  bool loaded = false;
  for (const std::string& path : paths) {
    if (loaded) break;
    std::string chunk =
        "file_temp, file_err = loadfile(\"" + path + "\"); assert(file_temp, file_err)";
    if (luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) {
      loaded = true;
    } else if (&path != &paths.back()) {
      // loadfile's own message, without the position of the chunk that asserts it.
      LoadMessage message;
      if (lua_cpcall(L, read_load_message, &message) != 0) LUA_CHECK(L);
      log_failed_attempt(path, message.found ? message.text : lua_error_text(L, -1));
      lua_pop(L, 1);
    }
  }
  if (!loaded) LUA_CHECK(L);

  // generic_wrap, the chunk, the platform and every argument.
  if (!lua_checkstack(L, argc + 3)) {
    LOGF("%d arguments are more than the stage script can be handed\n", argc);
    CHECK(lua_checkstack(L, argc + 3));
  }
  std::vector<ScriptValue> args;
  args.push_back(ScriptValue::String(game_platform));
  for (int i = 0; i < argc; i++) args.push_back(ScriptValue::String(argv[i]));
  if (call_script("file_temp", true, args.data(), args.size()) != 0) LUA_CHECK(L);
  if (luaL_dostring(L, "file_temp, file_err = nil, nil") != 0) LUA_CHECK(L);
}

void luainit(int argc, const char** argv) {
  L = luaL_newstate();
  CHECK(L);
  open_script_interface(L);

  adaptaload(GameFile::kWrapScript);
  adaptaload_wrapped(GameFile::kStageScript, argc, argv);

  if (!last_preserved_token.empty()) {
    ScriptValue token = ScriptValue::String(last_preserved_token);
    if (call_script("de_fuckshit", true, &token, 1) != 0) LUA_CHECK(L);
  }

  uilayer = new Layer;
}

void luashutdown() {
  std::string snippet = StringPrintf(kProfilerSnippet, int(time(nullptr)));
  bool profiler_snippet_ran = lua_cpcall(L, run_profiler_snippet, &snippet) == 0;
  // The one line that says why.
  if (!profiler_snippet_ran) LOGF("%s", lua_error_text(L, -1).c_str());
  CHECK(profiler_snippet_ran);
  LOGF("lua closing");
  lua_close(L);
  LOGF("lua closed");
  L = nullptr;
  end_script_gl_at_close();  // a finaliser's gl calls
  stop_script_sounds();
  if (uilayer != nullptr) {
    delete uilayer;
    uilayer = nullptr;
  }
  // What a finaliser made during the close: Lua has freed its owner.
  delete_left_destroyables();
  // No script can call the lists of the state that made them: what they held goes.
  GlContextState::ReleaseAllPins();
}

namespace {

// The game's run loop: every frame's order, top to bottom. The window's
// steps call into the game through its frames: the key bridge's listener
// hands key events to UI_Key, and world's layer calls render.
void run_frames(int argc, const char** argv) {
  int last = system()->GetTime();
  while (window()->IsCreated()) {
    int dt = system()->BeginFrame();          // pacing, the OS's events, sound
    window()->TakeInput(dt);                  // the frames' Think, then keys: UI_Key
    window()->LayOut();                       // sizes, positions, pings
    window()->Draw();                         // world: its layer's render, the bar last
    system()->EndFrame(window()->Present());  // the swap
    // The player closed the window inside the step: no context to run on.
    if (!window()->IsCreated()) break;
    // A minimised window draws nothing; the bar must not grow without end.
    restart_performance_bar_if_not_drawn();

    int now = system()->GetTime();
    {
      PerfStack block(0, 0, 0.5f);
      ScriptValue elapsed = ScriptValue::Number(now - last);
      if (call_script("UI_Loop", true, &elapsed, 1) != 0) script_call_failed("Crash\n");
    }

    const Input::KeyState* f12 = input()->GetKeyState(kKeyF12);
    if (f12 != nullptr && f12->was_down_this_frame) {
      meltdown();
      luashutdown();
      luainit(argc, argv);
    }

    {
      PerfStack block(0, 0.5f, 0);
      if (call_script("gcstep", true, nullptr, 0) != 0) script_call_failed("Crash\n");
    }

    delete_queued_gl_names();  // GL names the scripts let go this frame
    if (game_ending()) window()->Destroy();
    last = now;
  }
}

}  // namespace

void torvy_init(const std::string& title, int width, int height, int argc, const char** argv) {
  phys_screenx = width;
  phys_screeny = height;
  set_script_call_failure(callback_failed);
  install_failure_path({hold_quit_signals, log_script_position});
  tune_heap();
  System::Init();
  keep_presented_frames(window());
  setInitFlagFile(game_file_path(GameFile::kSettings));
  initProgram(&argc, &argv);

  window()->SetTitle(title);
  VundWindowSettings gws;
  gws.stencil_bits = 0;
  gws.is_resizable = false;
  gws.min_width = 128;
  gws.min_height = 128;
  gws.min_aspect_ratio = float(width) / float(height);
  gws.min_inverse_aspect_ratio = float(height) / float(width);
  CHECK(window()->Create(width, height, false, gws));
  window()->SetVSync(host_paces_frames());

  char cwd[4096];
  LOGF("path: %s\n", getcwd(cwd, sizeof(cwd)) ? cwd : "(unknown)");
  const std::string fontfile = game_file_path(GameFile::kFont);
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
  run_frames(argc, argv);
  keys.StopKeyListening();
  meltdown();
  luashutdown();
  clean_up_sounds();
  // The font stays: FreeType is gone with the System, and the process ends.
  System::ShutDown();
  LOGF("exiting");
}
