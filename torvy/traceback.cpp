#include "traceback.h"

#include "cstack.h"
#include "debug.h"

extern "C" {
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
  // A deep one shows its first levels and its last, as wrap.lua's does.
  bool cut = last + 1 > kFirstLevels + kLastLevels;
  std::string text = "stack traceback:";
  for (int level = 0; level <= last; level++) {
    if (cut && level == kFirstLevels) text += "\n\t...";
    if (cut && level >= kFirstLevels && level <= last - kLastLevels) continue;
    lua_getstack(running, level, &ar);
    bool is_callback =
        callback_level >= 0 && level_function(running, &ar) == callback.function;
    text += "\n\t" + describe_level(running, &ar, is_callback ? callback.name : nullptr);
  }
  return text;
}

std::string debugstack_annotated(lua_State* L) {
  std::string text = "stack traceback:";
  lua_Debug ar;
  int level = 1;
  bool first_part = true;
  while (lua_getstack(L, level++, &ar)) {
    if (level > kFirstLevels && first_part) {
      if (!lua_getstack(L, level + kLastLevels, &ar)) {
        level--;
      } else {
        text += "\n\t...";
        while (lua_getstack(L, level + kLastLevels, &ar)) level++;
      }
      first_part = false;
      continue;
    }
    text += "\n\t" + describe_level(L, &ar) + frame_annotation(L, &ar);
  }
  return text;
}

std::string get_stack_entry(lua_State* L, int level) {
  lua_Debug ar;
  CHECK(lua_getstack(L, level, &ar));
  return describe_level(L, &ar);
}
