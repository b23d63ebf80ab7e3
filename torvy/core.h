// The engine host: identity of the game, the start routine with the frame
// loop, the one Lua state with the game's scripts, live reload and the hooks
// the host puts into the framework's log and fatal-error pipeline.
#pragma once

#include <string>
#include <vector>

struct lua_State;
class Layer;
class TableauFrame;

extern const char* const game_platform;
extern const char* const game_version;
extern const char* const game_fullname;
extern const char* const game_midname;
extern const char* const game_slug;

// Log callback: prints each line on standard output and keeps it in dbgrecord().
void log_to_debugstring(const std::string& line);
// Prints a line as the log callback does, and keeps nothing.
void ods(const std::string& line);
// Fatal-error handler: ends in the failure path.
[[noreturn]] void fatal(const std::string& message);

// Start-up, frame loop and shutdown; returns when the window is gone.
void torvy_init(const std::string& title, const std::string& fontfile, int width,
                int height, int argc, const char** argv);
// The status the program ends with: 0, or what a script gave os.exit.
int torvy_exit_status();

void luainit(int argc, const char** argv);
void luashutdown();
// Asks the scripts for their state token and keeps it.
void meltdown();
void adaptaload(const std::string& name);
void adaptaload_wrapped(const std::string& name, int argc, const char** argv);

// Script callbacks made from engine objects, each through generic_wrap. A
// Lua error takes the state token and ends in the failure path.
void script_render();
void script_key(const std::string& name, const std::string& typed, const std::string& type);

// Asked by the script: the window goes at the end of this frame.
void TriggerExit();
// os.exit from a script: the game ends as with TriggerExit, with that status.
void script_exit(int status);

// The text of a Lua error value: strings and numbers as they are, anything
// else named by its type. Read without calling into Lua.
std::string lua_error_text(lua_State* L, int index);

// A value the host hands to a script function: a string with all its bytes,
// or a number.
struct ScriptValue {
  const char* text;  // null for a number
  size_t length;
  double number;
  static ScriptValue String(const std::string& s) { return {s.data(), s.size(), 0}; }
  static ScriptValue String(const char* s) { return {s, std::char_traits<char>::length(s), 0}; }
  static ScriptValue Number(double n) { return {nullptr, 0, n}; }
};

// Calls the script global `function` with the values on L, through
// generic_wrap when `wrapped`. The look-ups and pushes run inside the same
// protected call: a finaliser that any of them runs fails the call like a
// script error instead of reaching Lua's panic. With `token`, the one result
// becomes the state token when it is a string or a number. Returns Lua's
// status; a failure leaves the error value on top of L.
int call_script(const char* function, bool wrapped, const ScriptValue* args, size_t count,
                std::string* token = nullptr);

extern int phys_screenx, phys_screeny;
extern lua_State* L;
extern std::string last_preserved_token;
extern TableauFrame* world;
extern Layer* uilayer;
extern bool exiting;

// GL names released by script objects, deleted at the end of the frame.
extern std::vector<unsigned int> to_delete_lists, to_delete_shaders, to_delete_programs,
    to_delete_framebuffers, to_delete_renderbuffers, to_delete_textures;
