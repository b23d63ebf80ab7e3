# The GL binding published to scripts as `gl`: every GlBind_*.cpp of torvy/
# (the core, its enum table and the wrapper parts), over Lua and epoxy.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLBIND_EPOXY REQUIRED IMPORTED_TARGET epoxy)
file(GLOB GLBIND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/GlBind_*.cpp)
add_library(torvy_gl STATIC ${GLBIND_SOURCES})
target_link_libraries(torvy_gl PUBLIC lua vund PkgConfig::GLBIND_EPOXY)
