# Helpers shared by the folder CMake files.

# Sources of a folder: its *.cpp files, tests and the program entry excluded.
function(tamo_folder_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  list(FILTER srcs EXCLUDE REGEX "/app/main/")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One object library per system folder, linked together into one shared library.
function(tamo_core_library name)
  set(objs)
  foreach(dir ${ARGN})
    tamo_folder_sources(srcs ${dir})
    if(srcs)
      add_library(tamo_${dir} OBJECT ${srcs})
      target_include_directories(tamo_${dir} PUBLIC ${CMAKE_SOURCE_DIR})
      target_link_libraries(tamo_${dir} PUBLIC tamo_platform_qt tamo_platform_core fmt::fmt Qt6::Widgets Qt6::DBus)
      target_include_directories(tamo_${dir} PUBLIC ${CMAKE_SOURCE_DIR}/supportlib/include)
      list(APPEND objs $<TARGET_OBJECTS:tamo_${dir}>)
    endif()
  endforeach()
  if(NOT objs)
    file(WRITE ${CMAKE_BINARY_DIR}/tamocore_empty.cpp "namespace tamo { int tamocore_anchor = 0; }\n")
    list(APPEND objs ${CMAKE_BINARY_DIR}/tamocore_empty.cpp)
  endif()
  add_library(${name} SHARED ${objs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tamo_platform_qt tamo_platform_core fmt::fmt Qt6::Widgets Qt6::DBus)
endfunction()

# A GoogleTest binary from the *.cpp files of a tests folder.
function(tamo_test_binary name testdir)
  file(GLOB srcs CONFIGURE_DEPENDS ${testdir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TAMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TAMO_FIXTURES_DIR="${testdir}/fixtures"
    TAMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# One test binary per system folder, linking tamocore.
function(tamo_folder_tests)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/tests)
      tamo_test_binary(test_${dir} ${CMAKE_SOURCE_DIR}/${dir}/tests tamocore)
      # Integration tests play the CAD side through the simulator's library.
      if(TARGET test_${dir} AND TARGET cadsim_lib)
        target_link_libraries(test_${dir} PRIVATE cadsim_lib)
      endif()
    endif()
  endforeach()
endfunction()
