# The engine host runs Lua, luabind and the gl table; the engine executable
# puts it over the Linux platform layer.
target_link_libraries(torvy PUBLIC torvy_gl luabind lua)

add_executable(torvy_engine ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(torvy_engine torvy vund_os_linux)
set_target_properties(torvy_engine PROPERTIES
  OUTPUT_NAME torvy RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
