# Builds the host program against the installed library and lets it answer a
# request: cmake -DPREFIX= -DLIBDIR= -DINCLUDEDIR= -DSOURCE= -DBINARY= -DCXX= -DREQUEST= -DANSWER= -P run.cmake
# (LIBDIR and INCLUDEDIR relative to PREFIX)
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
    -DLXIAPI_PREFIX=${PREFIX} -DLXIAPI_LIBDIR=${LIBDIR} -DLXIAPI_INCLUDEDIR=${INCLUDEDIR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the host program failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the host program failed")
endif()
execute_process(COMMAND ${BINARY}/lxiload ${PREFIX}/${LIBDIR}/libLXIAPI.so RESULT_VARIABLE rc OUTPUT_VARIABLE loaded)
if(rc OR NOT loaded STREQUAL "loaded and unloaded 3 times\n")
  message(FATAL_ERROR "loading and unloading the library failed: ${loaded}")
endif()
execute_process(COMMAND ${BINARY}/lxihost answer ${REQUEST} ${ANSWER} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the host program did not answer the request")
endif()
# A request that cannot be read gets no answer, and the program says it failed.
file(REMOVE ${BINARY}/unanswered.lxi)
execute_process(COMMAND ${BINARY}/lxihost answer ${BINARY}/missing.lxi ${BINARY}/unanswered.lxi
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR EXISTS ${BINARY}/unanswered.lxi OR NOT err MATCHES "not an interchange file")
  message(FATAL_ERROR "an unreadable request was answered: ${rc} ${err}")
endif()
