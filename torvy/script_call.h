// Calling the game's scripts: the host's one Lua state L, every call from
// the engine into it (call_script), and what a failed call starts.
#pragma once

#include <cstddef>
#include <string>

struct lua_State;

// The Lua state of the game's scripts; null before the host opens it and
// while a reload has closed it.
extern lua_State* L;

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

// What a script left open of GL (a primitive, a list still compiling) ends
// when the outermost script call returns. This ends it after Lua's close,
// whose finalisers may call gl: a list is told of in the log once while a
// Lua state lives.
void end_script_gl_at_close();

// The failure path's note: where the script was, when a check fails inside
// its call into the engine.
void log_script_position();

// From a signal handler while the failure path waits for a script (a
// fuckshit() that never returns): from here on every thread of L raises
// "FILE:LINE: stopped: a second quit signal came while the game failed" at
// its next loop step, call or return, and again after each pcall that
// catches it, so the call returns its error and the path goes on
// (lua_stop.h). A C call that never returns is not stopped.
void stop_scripts();

// How a failed script call ends the game, handed over by the host at its
// start, so that its check is the host's: `first`, when not null, is logged
// before the error on top of L.
void set_script_call_failure(void (*failed)(const char* first));
// A script call failed, its error on top of L: the failure path starts
// (hold_quit_signals), then the host's function ends the game.
void script_call_failed(const char* first = nullptr);
// The failure path's start in the host: quit signals no longer end the game
// (its dump and reporter come first), and a later one stops its scripts (a
// fuckshit() that never returns there).
void hold_quit_signals();

// Script callbacks made from engine objects, each through generic_wrap. A
// Lua error takes the state token and ends in the failure path.
void script_render();
void script_key(const std::string& name, const std::string& typed, const std::string& type);
