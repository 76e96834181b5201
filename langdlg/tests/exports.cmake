# The dynamic symbols the library defines are exactly its four functions, and
# it needs no program library (tamocore).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dynsymbols.cmake)
tamo_defined_symbols(${LIBRARY} names)
set(expected getStringTable launchDialog oxGetAppVersion oxGetGUID)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exported: ${names}; expected: ${expected}")
endif()
tamo_dynamic_without_core(${LIBRARY} "the library" dynamic)
if(NOT dynamic MATCHES "libtamo_platform_qt")
  message(FATAL_ERROR "the library does not use the shared platform libraries:\n${dynamic}")
endif()
message(STATUS "exports: ${names}")
