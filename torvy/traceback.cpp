#include "traceback.h"

#include "debug.h"
#include "script-language/cstack.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

namespace {

const int kFirstLevels = 12;
const int kLastLevels = 10;

// With `callback_name`, the level is named as the engine called it, as the
// engine's wrap.lua names it in a Lua error's traceback.
std::string describe_level(lua_State* L, lua_Debug* ar, const char* callback_name = nullptr) {
  lua_getinfo(L, "Snl", ar);
  std::string line = std::string(ar->short_src) + ":";
  if (ar->currentline > 0) line += std::to_string(ar->currentline) + ":";
  if (callback_name != nullptr && *ar->what != 'm') {
    line += std::string(" in function '") + callback_name + "'";
  } else if (*ar->namewhat != '\0') {
    line += std::string(" in function '") + ar->name + "'";
  } else if (*ar->what == 'm') {
    line += " in main chunk";
  } else if (*ar->what == 'C' || *ar->what == 't') {
    line += " ?";
  } else {
    line += std::string(" in function <") + ar->short_src + ":" +
            std::to_string(ar->linedefined) + ">";
  }
  return line;
}

// " in frame (name)" when the level's first local is a table naming its
// frame. A raw get: no script code may run inside a traceback.
std::string frame_annotation(lua_State* L, lua_Debug* ar) {
  const char* local = lua_getlocal(L, ar, 1);
  if (local == nullptr) return "";
  std::string annotation;
  // Lua's own slots ("(*temporary)") are no parameters of the function.
  if (local[0] != '(' && lua_type(L, -1) == LUA_TTABLE) {
    lua_pushstring(L, "__name");
    lua_rawget(L, -2);
    int type = lua_type(L, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
      annotation = std::string(" in frame (") + lua_tostring(L, -1) + ")";
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return annotation;
}

// Lua's traceback of the levels first..last, each on its line after "\n\t"
// as `line` writes it. A deep stack shows its levels below kFirstLevels and
// its last kLastLevels, with one "\n\t..." in place of those between once
// they are at least `fewest_left_out` (Lua's own traceback never leaves out
// just one).
template <class Line>
std::string traceback_text(int first, int last, int fewest_left_out, Line line) {
  int left_out = (last - kLastLevels) - kFirstLevels + 1;
  bool cut = left_out >= fewest_left_out;
  std::string text = "stack traceback:";
  for (int level = first; level <= last; level++) {
    if (cut && level == kFirstLevels) text += "\n\t...";
    if (cut && level >= kFirstLevels && level <= last - kLastLevels) continue;
    text += "\n\t" + line(level);
  }
  return text;
}

// The level's function as lua_topointer gives it; null for a tail call's
// level. Pushes one value and pops it again.
const void* level_function(lua_State* L, lua_Debug* ar) {
  lua_getinfo(L, "f", ar);
  const void* function = lua_topointer(L, -1);
  lua_pop(L, 1);
  return function;
}

}  // namespace

std::string script_call_traceback(lua_State* L, const ScriptCallback& callback) {
  lua_State* running = lcs_running(L);
  lua_Debug ar;
  if (!lua_getstack(running, 0, &ar)) return "";
  // Below the outermost level of the callback lies only the wrap's calling;
  // a coroutine's stack holds no callback and is shown whole.
  int last = 0;
  int callback_level = -1;
  for (int level = 0; lua_getstack(running, level, &ar); level++) {
    last = level;
    if (callback.function != nullptr && level_function(running, &ar) == callback.function)
      callback_level = level;
  }
  if (callback_level >= 0) last = callback_level;
  // A deep one is cut as wrap.lua cuts it.
  return traceback_text(0, last, 1, [&](int level) {
    lua_getstack(running, level, &ar);
    bool is_callback =
        callback_level >= 0 && level_function(running, &ar) == callback.function;
    return describe_level(running, &ar, is_callback ? callback.name : nullptr);
  });
}

std::string debugstack_annotated(lua_State* L) {
  lua_Debug ar;
  int last = 0;
  while (lua_getstack(L, last + 1, &ar)) last++;
  // From the caller up, cut as Lua's own traceback cuts.
  return traceback_text(1, last, 2, [&](int level) {
    lua_getstack(L, level, &ar);
    return describe_level(L, &ar) + frame_annotation(L, &ar);
  });
}

std::string get_stack_entry(lua_State* L, int level) {
  lua_Debug ar;
  CHECK(lua_getstack(L, level, &ar));
  return describe_level(L, &ar);
}

std::string script_position(lua_State* L) {
  luaL_where(L, 1);
  std::string where = lua_tostring(L, -1);
  lua_pop(L, 1);
  return where;
}
