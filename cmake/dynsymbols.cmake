# For the export checks run with cmake -P: the sorted names of the dynamic
# symbols a shared library defines.
function(tamo_defined_symbols library out)
  execute_process(COMMAND ${NM} -D --defined-only ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The dynamic section of a file, refused when it needs the core library
# (what: how the message names the file).
function(tamo_dynamic_without_core file what out)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${file}")
  endif()
  if(dynamic MATCHES "tamocore")
    message(FATAL_ERROR "${what} needs tamocore:\n${dynamic}")
  endif()
  set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()
