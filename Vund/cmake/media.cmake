# Images, GL resources and fonts: libpng, libjpeg, FreeType, GL via epoxy, GLU.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MEDIA_LIBS REQUIRED IMPORTED_TARGET epoxy glu freetype2 libpng libjpeg)
target_link_libraries(vund PUBLIC PkgConfig::MEDIA_LIBS)
