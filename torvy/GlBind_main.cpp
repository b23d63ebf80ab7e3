// The GL binding's main part, its enum name table and the opener of `gl`.
#include "GlBind_common.h"

const gl_str_value glbind_enum_table[] = {
#include "GlBind_enum_table.inc"
    {nullptr, 0},
};

// The main part's wrappers (registered as gl.<name>).
const luaL_Reg glbind_main_functions[] = {
    {nullptr, nullptr},
};

int luaopen_opengl(lua_State* L) {
  glbind_table(glbind_enum_table);
  luaopen_opengl_common(L);
  luaL_openlib(L, "gl", glbind_main_functions, 0);
  return 1;
}
