# One case of a compile test: compiles SOURCE with -DCASE_<CASE> and holds the
# result to REFUSED, a pattern the compiler's error must match, or, empty,
# to a clean compile. A refusal for any other reason fails the case.
#   cmake -DCOMPILER=c++ -DROOT=dir -DSOURCE=file -DCASE=name [-DREFUSED=regex] -P compile_case.cmake
execute_process(
  COMMAND ${COMPILER} -std=c++17 -fsyntax-only -I${ROOT} -DCASE_${CASE} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT DEFINED REFUSED OR REFUSED STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CASE} does not compile:\n${output}${errors}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${CASE} compiles; it should be refused (${REFUSED})")
elseif(NOT errors MATCHES "${REFUSED}")
  message(FATAL_ERROR "${CASE} is refused, not for \"${REFUSED}\":\n${errors}")
endif()
