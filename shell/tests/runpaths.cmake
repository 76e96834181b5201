# The program, its tools and libraries look for libraries only in the folders
# their run path names: an empty entry would be the current folder, where the
# loader then tries every library the file needs.
# -DBINARIES=a;b;... -DREADELF=...
cmake_minimum_required(VERSION 3.25)
foreach(binary ${BINARIES})
  execute_process(COMMAND ${READELF} -d ${binary} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${binary}")
  endif()
  if(NOT dynamic MATCHES "Library runpath: \\[([^]\n]*)\\]")
    message(FATAL_ERROR "${binary} has no run path")
  endif()
  set(path "${CMAKE_MATCH_1}")
  if(path STREQUAL "" OR path MATCHES "^:|::|:$")
    message(FATAL_ERROR "${binary} has an empty entry in its run path: [${path}]")
  endif()
  message(STATUS "${binary}: ${path}")
endforeach()
