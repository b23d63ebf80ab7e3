#include "traceback.h"

#include "debug.h"

extern "C" {
#include "lua.h"
}

namespace {

const int kFirstLevels = 12;
const int kLastLevels = 10;

std::string describe_level(lua_State* L, lua_Debug* ar) {
  lua_getinfo(L, "Snl", ar);
  std::string line = std::string(ar->short_src) + ":";
  if (ar->currentline > 0) line += std::to_string(ar->currentline) + ":";
  if (*ar->namewhat != '\0') {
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

}  // namespace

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
