# The window's GL calls go through epoxy.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VUND_WINDOW_EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(vund PUBLIC PkgConfig::VUND_WINDOW_EPOXY)
