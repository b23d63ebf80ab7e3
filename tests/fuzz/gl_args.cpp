#include "gl_args.h"

#include <cmath>

#include "torvy/GlBind_common.h"

// A selection or feedback buffer of up to 2^28 values is a script's own
// request (gl.SelectBuffer also returns a table of that many numbers): it
// costs seconds and gigabytes, bounded by the size cap, and teaches the
// fuzzer nothing. The caps themselves are unit-tested.
void KeepBufferSmall(lua_State* L, const std::string& name, int n) {
  if (n == 0 || (name != "SelectBuffer" && name != "FeedbackBuffer")) return;
  if (lua_type(L, -n) != LUA_TNUMBER) return;
  const lua_Number size = lua_tonumber(L, -n);
  if (size > 4096) {
    lua_pushnumber(L, std::fmod(size, 4096));
    lua_replace(L, -n - 1);
  }
}

// gl.GenTextures and gl.GenLists make, and gl.DeleteLists walks, as many
// names as a script asks for up to the binding's cap, as GL does: under ASan
// a million textures cost Mesa over a gigabyte and 9 s, a million lists 2 s
// each way, and the names stay in the context for the rest of its 256
// inputs. The count teaches the fuzzer nothing, so the counts the binding
// grants are folded under 64 (a context then holds at most about 800,000
// names); those past the cap still reach its refusal, also unit-tested.
void KeepNamesFew(lua_State* L, const std::string& name, int n) {
  constexpr lua_Number kFew = 64;
  const int arg = name == "GenTextures" || name == "GenLists" ? 1 : name == "DeleteLists" ? 2 : 0;
  if (arg == 0 || n < arg || lua_type(L, arg - n - 1) != LUA_TNUMBER) return;
  const lua_Number count = lua_tonumber(L, arg - n - 1);
  if (count >= kFew && count < GLBIND_MAX_NAMES + 1) {
    lua_pushnumber(L, std::fmod(count, kFew));
    lua_replace(L, arg - n - 2);
  }
}
