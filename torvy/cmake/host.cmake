# The engine host runs Lua, luabind and the gl table; the engine executable
# puts it over the Linux platform layer.
target_link_libraries(torvy PUBLIC torvy_gl luabind lua)

# The entry point, compiled once for every program that runs the host.
add_library(torvy_main OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(torvy_main PUBLIC torvy)

# Whether the host paces its frames (pacing.h): the engine always does. A
# program that runs the host links this or an answer of its own.
add_library(torvy_paced OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/pacing.cpp)

add_executable(torvy_engine)
target_link_libraries(torvy_engine torvy_main torvy torvy_paced vund_os_linux)
set_target_properties(torvy_engine PROPERTIES
  OUTPUT_NAME torvy RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
