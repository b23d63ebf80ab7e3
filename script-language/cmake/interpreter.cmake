# Lua's own command-line front end over our core: how tests run Lua files
# through the dialect. Without readline, which the front end only uses for
# its interactive prompt.
add_executable(lua_interpreter ${LUA_SRC}/lua.c)
set_target_properties(lua_interpreter PROPERTIES OUTPUT_NAME lua)
target_compile_definitions(lua_interpreter PRIVATE LUA_USE_POSIX)
target_compile_options(lua_interpreter PRIVATE -w -fwrapv -fomit-frame-pointer)
target_link_libraries(lua_interpreter PRIVATE lua)
