#include "script_call.h"

#include <cstring>
#include <set>

#include "Vund/source/GlContextState.h"
#include "Vund/source/Os.h"
#include "debug.h"
#include "traceback.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}
#include "script-language/lua_stop.h"

lua_State* L = nullptr;

namespace {

void (*call_failure)(const char* first) = nullptr;

// The callback of the innermost script call, for the failure path's note.
ScriptCallback current_callback = {nullptr, nullptr};
int script_call_depth = 0;  // calls of call_script inside each other

struct ScriptCall {
  const char* function;
  bool wrapped;
  const ScriptValue* args;
  size_t count;
  std::string* token;
};

// The body of call_script, under lua_cpcall. A Lua error leaves it by
// longjmp, so nothing here owns memory while Lua runs.
int run_script_call(lua_State* state) {
  const ScriptCall* call = static_cast<const ScriptCall*>(lua_touserdata(state, 1));
  lua_pop(state, 1);
  int arguments = int(call->count) + (call->wrapped ? 1 : 0);
  luaL_checkstack(state, arguments + 1, "too many arguments for a script call");
  if (call->wrapped) lua_getglobal(state, "generic_wrap");
  lua_getglobal(state, call->function);
  current_callback = {call->function, lua_topointer(state, -1)};
  for (size_t i = 0; i < call->count; i++) {
    const ScriptValue& value = call->args[i];
    if (value.text != nullptr)
      lua_pushlstring(state, value.text, value.length);
    else
      lua_pushnumber(state, value.number);
  }
  lua_call(state, arguments, call->token != nullptr ? 1 : 0);
  if (call->token != nullptr) {
    int type = lua_type(state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
      size_t length = 0;
      const char* text = lua_tolstring(state, -1, &length);
      call->token->assign(text, length);
    }
  }
  return 0;
}

// The lists told of as left compiling, once each while a Lua state lives.
// GL hands the lowest free names out again: the set stays small.
std::set<GLuint> told_lists;

// Ends what a script left open of GL. A list still compiling is told of
// with the moment: `who` then `what` ("render", " returned").
void end_left_open(const char* who, const char* what) {
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  const GLuint list = gl.EndScriptList();
  if (list == 0 || !told_lists.insert(list).second) return;
  // The stage script runs as the global core.cpp loads it into.
  if (strcmp(who, "file_temp") == 0) who = "the stage script";
  LOGF("gl.NewList(%u) had no gl.EndList when %s%s: the engine ended the list", list, who, what);
}

}  // namespace

void end_script_gl_at_close() {
  end_left_open("Lua", " closed");
  told_lists.clear();  // the next state's lists are its own
}

void log_script_position() {
  if (L == nullptr) return;
  std::string traceback = script_call_traceback(L, current_callback);
  if (!traceback.empty()) LOGF("%s", traceback.c_str());
}

void stop_scripts() {
  lua_State* state = L;
  if (state != nullptr) lua_stop(state, "stopped: a second quit signal came while the game failed");
}

int call_script(const char* function, bool wrapped, const ScriptValue* args, size_t count,
                std::string* token) {
  ScriptCall call = {function, wrapped, args, count, token};
  ScriptCallback outer = current_callback;
  script_call_depth++;
  int status = lua_cpcall(L, run_script_call, &call);
  script_call_depth--;
  current_callback = outer;
  // What the game's code left open of GL is ended before the engine draws on.
  if (script_call_depth == 0) end_left_open(function, " returned");
  return status;
}

void set_script_call_failure(void (*failed)(const char* first)) { call_failure = failed; }

void hold_quit_signals() {
  Os::SetHeldQuitHandler(stop_scripts);
  Os::HoldQuitSignals();
}

void script_call_failed(const char* first) {
  hold_quit_signals();
  CHECK(call_failure != nullptr);
  call_failure(first);
}

void script_render() {
  if (call_script("render", true, nullptr, 0) != 0) script_call_failed();
}

void script_key(const std::string& name, const std::string& typed, const std::string& type) {
  const ScriptValue args[] = {ScriptValue::String(name), ScriptValue::String(typed),
                              ScriptValue::String(type)};
  if (call_script("UI_Key", true, args, 3) != 0) script_call_failed();
}
