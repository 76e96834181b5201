# The program holds the core itself: it needs no libtamocore.so, and of our
# own names it shows the dynamic linker only those the libraries it loads
# bind to (their inline functions and classes), none of the core's.
# Nor does it load the zip library and its crypto library when it starts:
# they are bound when an archive is first opened.
# -DPROGRAM=... -DLIBRARIES=a;b;... -DNM=... -DREADELF=...
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dynsymbols.cmake)
tamo_dynamic_without_core(${PROGRAM} "the program" dynamic)
foreach(binary ${PROGRAM} ${LIBRARIES})
  execute_process(COMMAND ${READELF} -d ${binary} OUTPUT_VARIABLE needed RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${binary}")
  endif()
  if(needed MATCHES "libzip|libcrypto")
    message(FATAL_ERROR "${binary} needs the zip library at start")
  endif()
endforeach()
tamo_defined_symbols(${PROGRAM} names)
# Only our own names are looked up among the libraries' (an unoptimised
# program shows the loader several thousand names of the libraries' inline
# functions, and a lookup in the whole list took half a minute).
set(ours ${names})
list(FILTER ours INCLUDE REGEX "4tamo")
set(below)
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${NM} -D ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}")
  endif()
  string(REGEX MATCHALL "[^ \n]+\n" words "${symbols}")
  list(FILTER words INCLUDE REGEX "4tamo")
  foreach(w ${words})
    string(STRIP "${w}" w)
    list(APPEND below ${w})
  endforeach()
endforeach()
set(own)
foreach(name ${ours})
  if(NOT name IN_LIST below)
    list(APPEND own ${name})
  endif()
endforeach()
if(own)
  message(FATAL_ERROR "the program exports names of its own: ${own}")
endif()
list(LENGTH names count)
message(STATUS "${count} dynamic symbols, none of the core's own")
