# Engine code begins and ends a primitive through GlContextState only (the
# guard's Begin and End, the binding's Begin and End): a glBegin or glEnd of
# its own would skip what a script left open and the text state.
#   cmake -DROOT=dir -P engine_primitives.cmake
file(GLOB sources ${ROOT}/Vund/source/*.cpp ${ROOT}/Vund/source/*.h ${ROOT}/Vund/source/*.inc
     ${ROOT}/torvy/*.cpp ${ROOT}/torvy/*.h ${ROOT}/torvy/*.inc)
list(FILTER sources EXCLUDE REGEX "/GlContextState\\.(h|cpp)$")
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "(^|[^A-Za-z0-9_])gl(Begin|End)[ \t]*\\(")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "primitives begun or ended past GlContextState:${found}")
endif()
