# The Linux Os layer over SDL2. Kept out of vund so tests can link a fake Os.
# An object library: vund calls into it and it calls into vund, so its
# objects go straight into the program that links it (link it there, not
# into another static library) and link order cannot drop them.
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
add_library(vund_os_linux OBJECT
  source/OsLinux.cpp source/OsLinuxEvents.cpp source/OsLinuxKeyTable.cpp
  source/OsLinuxPresented.cpp source/OsLinuxWindow.cpp)
target_link_libraries(vund_os_linux PUBLIC vund SDL2::SDL2 Threads::Threads)
# Reading the presented frame back from the X server.
find_package(X11 REQUIRED)
target_link_libraries(vund_os_linux PUBLIC X11::X11 X11::Xext)
# A real GL context: the window's real GL calls come with it, their objects
# into every program that links this library.
target_link_libraries(vund_os_linux PUBLIC vund_window_gl $<TARGET_OBJECTS:vund_window_gl>)
