# Helpers shared by the folder CMake files.

# Sources of a folder: its *.cpp files, tests and the program entry excluded.
function(tamo_folder_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  list(FILTER srcs EXCLUDE REGEX "/shell/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Unity batches: the .cpp files of each folder of a target, in name order,
# are compiled TAMO_UNITY_BATCH at a time through a generated file that
# includes them by their path below the source root. Relative includes keep
# the compiler cache valid for another clone of the tree.
function(tamo_unity target)
  if(NOT TAMO_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(tdir ${target} SOURCE_DIR)
  set(dirs)
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${tdir} NORMALIZE)
    if(src MATCHES "\\.cpp$" AND src MATCHES "^${CMAKE_SOURCE_DIR}/")
      cmake_path(GET src PARENT_PATH d)
      string(MD5 key ${d})
      list(APPEND dirs ${key})
      list(APPEND files_${key} ${src})
      set(dir_${key} ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(key ${dirs})
    list(SORT files_${key})
    list(LENGTH files_${key} n)
    if(n LESS 2)
      continue()
    endif()
    file(RELATIVE_PATH reldir ${CMAKE_SOURCE_DIR} ${dir_${key}})
    string(REPLACE "/" "_" stem ${reldir})
    set(i 0)
    set(batch)
    set(k 0)
    foreach(f ${files_${key}})
      list(APPEND batch ${f})
      math(EXPR k "${k} + 1")
      list(LENGTH batch bn)
      if(bn EQUAL TAMO_UNITY_BATCH OR k EQUAL n)
        # GCC takes an included file for a header and warns about fixtures
        # in anonymous namespaces; in a batch each file is still its own unit.
        set(content "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")
        foreach(b ${batch})
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${b})
          string(APPEND content "#include \"${rel}\"\n")
        endforeach()
        set(out ${CMAKE_BINARY_DIR}/unity/${target}/${stem}_${i}.cpp)
        file(CONFIGURE OUTPUT ${out} CONTENT "${content}")
        target_sources(${target} PRIVATE ${out})
        set_source_files_properties(${batch} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR i "${i} + 1")
        set(batch)
      endif()
    endforeach()
  endforeach()
endfunction()

# Unity batches for every compiled target below dir (called once at the end
# of the top-level file, so new folders and targets are covered).
function(tamo_unity_all dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      tamo_unity(${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    tamo_unity_all(${d})
  endforeach()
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
  # TAMO_SOURCE_DIR, TAMO_FIXTURES_DIR (the folder's tests/fixtures) and
  # TAMO_BINARY_DIR (see testpaths.h), in one small generated file per binary.
  set(TAMO_FIXTURES_DIR_FOR_TEST "${testdir}/fixtures")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/testpaths/${name}.cpp CONTENT [[
namespace tamo::testpaths {
extern const char* const sourceDir = "@CMAKE_SOURCE_DIR@";
extern const char* const fixturesDir = "@TAMO_FIXTURES_DIR_FOR_TEST@";
extern const char* const binaryDir = "@CMAKE_BINARY_DIR@";
}
]] @ONLY)
  target_sources(${name} PRIVATE ${CMAKE_BINARY_DIR}/testpaths/${name}.cpp)
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/testpaths.h)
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
