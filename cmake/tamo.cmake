# Helpers shared by the folder CMake files.

# Sources of a folder: its *.cpp files, tests and the program entry excluded.
function(tamo_folder_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  list(FILTER srcs EXCLUDE REGEX "/shell/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Unity batches: the .cpp files of a target, subfolders included, in path
# order, are compiled in batches of about TAMO_UNITY_BATCH through generated
# files that include them by their path below the source root; a target's
# files are spread evenly over as few batches as that allows. Relative
# includes keep the compiler cache valid for another clone of the tree.
function(tamo_unity target)
  if(NOT TAMO_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(tdir ${target} SOURCE_DIR)
  set(files)
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${tdir} NORMALIZE)
    # Generated files (in a build folder below the source root) stay apart.
    # So do files with options of their own, which a batch would not carry.
    get_source_file_property(own_opts ${src} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(own_defs ${src} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    if(src MATCHES "\\.cpp$" AND src MATCHES "^${CMAKE_SOURCE_DIR}/"
        AND NOT src MATCHES "^${CMAKE_BINARY_DIR}/" AND NOT own_opts AND NOT own_defs)
      list(APPEND files ${src})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  list(LENGTH files n)
  if(n LESS 2)
    return()
  endif()
  # As few batches as TAMO_UNITY_BATCH (TAMO_UNITY_PROGRAM_BATCH for the
  # program's sources that clang compiles at -O0 in the Check build, see
  # speed.cmake) allows, of sizes that differ by one at most.
  set(size ${TAMO_UNITY_BATCH})
  get_target_property(test_only ${target} TAMO_TEST_ONLY)
  get_target_property(opts ${target} COMPILE_OPTIONS)
  if(TAMO_TEST_CLANG_ACTIVE AND TAMO_PROGRAM_CLANG AND NOT test_only AND NOT "${opts}" MATCHES "-fsanitize")
    set(size ${TAMO_UNITY_PROGRAM_BATCH})
  endif()
  math(EXPR batches "(${n} + ${size} - 1) / ${size}")
  # The optimised builds weigh each file by its size and cut batches of about
  # equal weight, at most TAMO_UNITY_OPT_KB each (see speed.cmake); the Check
  # build counts files.
  set(weights)
  set(total ${n})
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Check" AND TAMO_UNITY_OPT_KB GREATER 0)
    set(total 0)
    foreach(f ${files})
      file(SIZE ${f} bytes)
      list(APPEND weights ${bytes})
      math(EXPR total "${total} + ${bytes}")
    endforeach()
    math(EXPR by_size "(${total} + ${TAMO_UNITY_OPT_KB} * 1024 - 1) / (${TAMO_UNITY_OPT_KB} * 1024)")
    if(by_size GREATER batches)
      set(batches ${by_size})
    endif()
  endif()
  set(i 0)
  set(batch)
  set(k 0)
  set(at 0)
  math(EXPR limit "(${total} * (${i} + 1) + ${batches} - 1) / ${batches}")
  foreach(f ${files})
    list(APPEND batch ${f})
    if(weights)
      list(GET weights ${at} w)
      math(EXPR k "${k} + ${w}")
    else()
      math(EXPR k "${k} + 1")
    endif()
    math(EXPR at "${at} + 1")
    if(k GREATER_EQUAL limit OR at EQUAL n)
      # GCC takes an included file for a header and warns about fixtures
      # in anonymous namespaces; in a batch each file is still its own unit.
      # Clang has no such warning (test-only units, see speed.cmake).
      set(content "#if defined(__GNUC__) && !defined(__clang__)\n#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n#endif\n")
      foreach(b ${batch})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${b})
        string(APPEND content "#include \"${rel}\"\n")
      endforeach()
      set(out ${CMAKE_BINARY_DIR}/unity/${target}/${target}_${i}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "${content}")
      target_sources(${target} PRIVATE ${out})
      set_source_files_properties(${batch} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR i "${i} + 1")
      math(EXPR limit "(${total} * (${i} + 1) + ${batches} - 1) / ${batches}")
      set(batch)
    endif()
  endforeach()
endfunction()

# Precompiled headers for every compiled target below dir: pass 1 the targets
# with several units (they own a group's header), pass 2 the rest (reuse),
# pass 3 the test paths header where no precompiled header brings it. A
# target visited twice keeps what the first visit gave it.
function(tamo_pch_all dir pass)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      tamo_pch(${t} ${pass})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    tamo_pch_all(${d} ${pass})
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

# Precompiled headers: the standard headers (cmake/pch/std.h), for targets
# that use Qt also the common Qt classes (qt.h), for tests GoogleTest
# (test_*.h). Targets whose flags give the same precompiled header form a
# group: the first target of a group with several compiled units builds it,
# the others reuse it, so it is built once per group. A target that sets
# TAMO_NO_PCH (other instrumentation) compiles without one.
option(TAMO_PCH "Precompile the common headers" ON)

# True when target links Qt, directly or through our own targets.
function(tamo_links_qt target out)
  set(seen ${ARGN})
  set(result FALSE)
  if(TARGET ${target})
    get_target_property(real ${target} ALIASED_TARGET)
    if(real)
      set(target ${real})
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(l ${libs} ${ilibs})
      if(l MATCHES "^Qt6::(Core|Gui|Widgets)$")
        set(result TRUE)
        break()
      endif()
      if(TARGET ${l} AND NOT l IN_LIST seen AND NOT l MATCHES "::")
        list(APPEND seen ${l})
        tamo_links_qt(${l} sub ${seen})
        if(sub)
          set(result TRUE)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tamo_pch target pass)
  get_target_property(type ${target} TYPE)
  if(pass EQUAL 3)
    # A test binary's paths header comes with the precompiled header (a
    # precompiled header is used only as the first one forced in); without
    # one it is forced in by itself.
    get_target_property(testpaths ${target} TAMO_TESTPATHS)
    get_target_property(done ${target} TAMO_PCH_DONE)
    if(testpaths AND NOT done)
      target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/testpaths.h)
    endif()
    return()
  endif()
  get_target_property(no_pch ${target} TAMO_NO_PCH)
  get_target_property(done ${target} TAMO_PCH_DONE)
  if(no_pch OR done)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  # A file the build generates (the resource compiler's data arrays) does
  # not count: a header made for one batch and such a file costs more than
  # the batch saves with it (the translation library's took 12 CPU-s for
  # 3 CPU-s of units).
  set(units 0)
  foreach(src ${srcs})
    if(src MATCHES "\\.cpp$")
      get_source_file_property(hdr ${src} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      get_source_file_property(generated ${src} TARGET_DIRECTORY ${target} GENERATED)
      if(NOT hdr AND NOT generated)
        math(EXPR units "${units} + 1")
      endif()
    endif()
  endforeach()
  if(units EQUAL 0 OR (pass EQUAL 1 AND units LESS 2) OR (pass EQUAL 2 AND units GREATER 1))
    return()
  endif()
  tamo_links_qt(${target} qt)
  set(kind std)
  if(qt)
    set(kind qt)
  endif()
  get_target_property(gtest ${target} LINK_LIBRARIES)
  if(gtest MATCHES "GTest::")
    set(kind test_${kind})
  endif()
  # Qt asks every user for position-independent code (-fPIC after the
  # -fPIE of a program), so a Qt program and a Qt library compile alike.
  if(type STREQUAL "EXECUTABLE" AND NOT qt)
    set(pic exe)
  else()
    set(pic lib)
  endif()
  get_target_property(vis ${target} CXX_VISIBILITY_PRESET)
  get_target_property(test_only ${target} TAMO_TEST_ONLY)
  set(opt)
  if(test_only)
    set(opt _testopt)
  endif()
  # Clang and GCC cannot read each other's precompiled headers.
  get_target_property(compiler ${target} TAMO_COMPILER)
  if(compiler)
    string(APPEND opt _${compiler})
  endif()
  set(group TAMO_PCH_${kind}_${pic}_${vis}${opt})
  get_property(owner GLOBAL PROPERTY ${group})
  # A platform target reuses only another platform target's header.
  get_target_property(tdir ${target} SOURCE_DIR)
  if(owner AND tdir MATCHES "^${CMAKE_SOURCE_DIR}/platform")
    get_target_property(odir ${owner} SOURCE_DIR)
    if(NOT odir MATCHES "^${CMAKE_SOURCE_DIR}/platform")
      return()
    endif()
  endif()
  # Targets of one unit each (a folder's library in one batch) share a
  # header too: the first of a group is remembered, and when a second comes
  # the first makes the header for both; a lone one makes none.
  if(NOT owner AND pass EQUAL 2)
    get_property(lone GLOBAL PROPERTY ${group}_LONE)
    if(NOT lone)
      set_property(GLOBAL PROPERTY ${group}_LONE ${target})
      return()
    endif()
    get_target_property(ldir ${lone} SOURCE_DIR)
    if(tdir MATCHES "^${CMAKE_SOURCE_DIR}/platform" AND NOT ldir MATCHES "^${CMAKE_SOURCE_DIR}/platform")
      return()
    endif()
    target_precompile_headers(${lone} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h>")
    set_target_properties(${lone} PROPERTIES TAMO_PCH_DONE ON)
    set_property(GLOBAL PROPERTY ${group} ${lone})
    set(owner ${lone})
  endif()
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    set_target_properties(${target} PROPERTIES TAMO_PCH_DONE ON)
  elseif(units GREATER 1)
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h>")
    set_property(GLOBAL PROPERTY ${group} ${target})
    set_target_properties(${target} PROPERTIES TAMO_PCH_DONE ON)
  endif()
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

# A GoogleTest binary from the *.cpp files of a tests folder. Tests laid out
# like the code: a sub-folder of the tests folder named as a sub-folder of the
# tested folder holds that part's tests (with any folders below it); other
# sub-folders (fixtures, helper libraries) are not part of the binary.
function(tamo_test_binary name testdir)
  file(GLOB srcs CONFIGURE_DEPENDS ${testdir}/*.cpp)
  cmake_path(GET testdir PARENT_PATH tested)
  file(GLOB parts CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${testdir} ${testdir}/*)
  foreach(part ${parts})
    if(IS_DIRECTORY ${testdir}/${part} AND IS_DIRECTORY ${tested}/${part} AND NOT part STREQUAL "tests")
      file(GLOB_RECURSE partsrcs CONFIGURE_DEPENDS ${testdir}/${part}/*.cpp)
      list(APPEND srcs ${partsrcs})
    endif()
  endforeach()
  if(NOT srcs)
    return()
  endif()
  # The tests' scratch folders on a memory file system (testsupport/scratch/scratchfolder.cpp:
  # a folder of its own, so that the shared test headers beside it are checked alone with
  # the flags of the tests that use them, not with this file's bare ones).
  if(NOT TARGET tamo_test_scratch)
    add_library(tamo_test_scratch OBJECT ${CMAKE_SOURCE_DIR}/testsupport/scratch/scratchfolder.cpp)
    target_include_directories(tamo_test_scratch PRIVATE ${CMAKE_SOURCE_DIR})
    tamo_test_only(tamo_test_scratch)
  endif()
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:tamo_test_scratch>)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  tamo_test_only(${name})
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
  # Three definitions: loading a precompiled header would cost it far more
  # than it saves.
  set_source_files_properties(${CMAKE_BINARY_DIR}/testpaths/${name}.cpp TARGET_DIRECTORY ${name}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # cmake/testpaths.h is forced into each unit (see tamo_pch).
  set_target_properties(${name} PROPERTIES TAMO_TESTPATHS ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# Runs test binary name as n ctest entries (name, name_2 ... name_n), each a
# GoogleTest shard, so ctest spreads one long binary over the cores. The
# shards share no state: each case makes its own folders.
function(tamo_test_shards name n)
  if(NOT TARGET ${name})
    return()
  endif()
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last})
    if(i EQUAL 0)
      set(entry ${name})
    else()
      math(EXPR shard "${i} + 1")
      set(entry ${name}_${shard})
      add_test(NAME ${entry} COMMAND ${name})
    endif()
    set_tests_properties(${entry} PROPERTIES TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${n};GTEST_SHARD_INDEX=${i}")
  endforeach()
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
