# How the build is kept fast: a light build type for the tests, unity batches
# per folder, a faster linker and the compiler cache. scripts/build-stats
# shows what a cold build costs.

# Check: the type scripts/test and CI build. Optimisation and debug
# information cost most of the compile time; -Og keeps the flow analysis the
# warnings rely on (-Wmaybe-uninitialized and the like) at two thirds of the
# CPU-seconds of -O1: on the largest library batch GCC took 46 CPU-s at -O1,
# 30 at -Og and 33 at -O0 (unoptimised code is larger to emit). The program
# and the benchmarks build RelWithDebInfo; to step through a failing test in
# a debugger, build a folder of its own with -DCMAKE_BUILD_TYPE=Debug (-g,
# -O0, GCC everywhere), or a Check folder with -DCMAKE_CXX_FLAGS_CHECK="-Og -g"
# (clang's units at -O0 with debug information).
# project() has already cached an empty entry for a build type CMake does not
# know, and a plain set(... CACHE) keeps an existing entry: the first
# configure of a build folder (also one made before this rule) fills an
# empty entry, and a folder that still holds the earlier default (-O1) takes
# the new one; otherwise the cache is the user's to change, so
# -DCMAKE_CXX_FLAGS_CHECK=... on a later run stays.
set(TAMO_CHECK_DEFAULT "-Og")
foreach(lang C CXX)
  if("${CMAKE_${lang}_FLAGS_CHECK}" STREQUAL ""
      OR ("${CMAKE_${lang}_FLAGS_CHECK}" STREQUAL "-O1" AND NOT TAMO_CHECK_FLAGS_SET STREQUAL TAMO_CHECK_DEFAULT))
    set(CMAKE_${lang}_FLAGS_CHECK "${TAMO_CHECK_DEFAULT}" CACHE STRING "${lang} flags of the Check build type" FORCE)
  endif()
endforeach()
set(TAMO_CHECK_FLAGS_SET "${TAMO_CHECK_DEFAULT}" CACHE INTERNAL "The default Check flags filled in last" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_CHECK "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_CHECK "" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS_CHECK "" CACHE STRING "")
mark_as_advanced(CMAKE_C_FLAGS_CHECK CMAKE_CXX_FLAGS_CHECK CMAKE_EXE_LINKER_FLAGS_CHECK
  CMAKE_SHARED_LINKER_FLAGS_CHECK CMAKE_MODULE_LINKER_FLAGS_CHECK)
# RelWithDebInfo (the program that ships, the benchmarks): line tables and
# function names (-g1), what a backtrace of a user's crash and a profile
# need. Full debug information cost an optimised library batch a third of
# its memory (1,744 MB with it, 1,173 without); to step through the
# optimised program, -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG". As
# for Check, the first configure fills CMake's own default in, and a value
# given on the command line later stays.
set(TAMO_RELDEBINFO_DEFAULT "-O2 -g1 -DNDEBUG")
foreach(lang C CXX)
  if("${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}" STREQUAL "-O2 -g -DNDEBUG"
      AND NOT TAMO_RELDEBINFO_FLAGS_SET STREQUAL TAMO_RELDEBINFO_DEFAULT)
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${TAMO_RELDEBINFO_DEFAULT}" CACHE STRING
      "${lang} flags of the RelWithDebInfo build type" FORCE)
  endif()
endforeach()
set(TAMO_RELDEBINFO_FLAGS_SET "${TAMO_RELDEBINFO_DEFAULT}" CACHE INTERNAL "The default RelWithDebInfo flags filled in last"
  FORCE)

# Units that only the tests compile (test sources, the program cases and
# their harness, the tests' stand-ins) are built at TAMO_CHECK_TEST_OPT in
# the Check build; every program source, and so every library the tests
# link, keeps the Check flags (-Og) where GCC compiles it (see
# TAMO_PROGRAM_CLANG below). Side by side on the largest test unit: -O1 94 CPU-s,
# -Og 60, -O0 49; optimisation is most of a test unit's time and the tests
# test the program's code, not their own.
set(TAMO_CHECK_TEST_OPT "-O0" CACHE STRING "Optimisation of the test-only units in the Check build")
function(tamo_test_only target)
  get_target_property(done ${target} TAMO_TEST_ONLY)
  if(done)
    return()
  endif()
  target_compile_options(${target} PRIVATE $<$<CONFIG:Check>:${TAMO_CHECK_TEST_OPT}>)
  # Its precompiled header is made with the same level and by the same
  # compiler (see tamo_pch).
  set_target_properties(${target} PROPERTIES TAMO_TEST_ONLY ON)
  if(TAMO_TEST_CLANG_ACTIVE)
    tamo_use_clang(${target})
  endif()
endfunction()

# The C++ units of target compile with clang: scripts/clang-launcher runs it
# through the launcher the target had (the compiler cache, or the timer of
# scripts/build-stats).
function(tamo_use_clang target)
  get_target_property(compiler ${target} TAMO_COMPILER)
  if(compiler)
    return()
  endif()
  get_target_property(chain ${target} CXX_COMPILER_LAUNCHER)
  if(NOT chain)
    set(chain)
  endif()
  list(LENGTH chain n)
  set_target_properties(${target} PROPERTIES TAMO_COMPILER clang
    CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/scripts/clang-launcher;${TAMO_TEST_CLANG_COMPILER};${n};${chain}")
endfunction()

# The test-only units of the Check build compile with clang, the rest with
# GCC: on the largest test batch at -O0 clang took 25 CPU-s where GCC took
# 41 (a library batch at -O1: GCC 31, clang 36); the test-only units of a
# cold build together took 323 CPU-s in place of 549, the whole build 751 in
# place of 982. Both use GCC's C++ library and its ABI, so the objects link
# into one binary. Only where the project's compiler is GCC and no sanitizer
# is asked for (its runtime is the compiler's own), and only with the clang
# whose C++ library is GCC's own version; otherwise GCC compiles everything.
# A target's precompiled header is made by the compiler of the units that
# use it (see tamo_pch).
option(TAMO_TEST_CLANG "Compile the test-only units of the Check build with clang" ON)
set(TAMO_TEST_CLANG_ACTIVE OFF)
if(TAMO_TEST_CLANG AND CMAKE_BUILD_TYPE STREQUAL "Check" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
    AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_CHECK}" MATCHES "-fsanitize")
  find_program(TAMO_TEST_CLANG_COMPILER clang++-14)
  if(TAMO_TEST_CLANG_COMPILER)
    # "Selected GCC installation: .../gcc/x86_64-linux-gnu/12"
    execute_process(COMMAND ${TAMO_TEST_CLANG_COMPILER} -v
      ERROR_VARIABLE clang_v OUTPUT_QUIET RESULT_VARIABLE clang_rc)
    string(REGEX MATCH "Selected GCC installation: [^\n]*/([0-9]+)\n" _ "${clang_v}")
    set(clang_gcc "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[0-9]+" gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
    if(NOT clang_rc EQUAL 0)
      message(STATUS "Test-only units: GCC (${TAMO_TEST_CLANG_COMPILER} does not run)")
    elseif(clang_gcc STREQUAL gcc_major)
      set(TAMO_TEST_CLANG_ACTIVE ON)
      message(STATUS "Test-only units: ${TAMO_TEST_CLANG_COMPILER}")
    else()
      message(STATUS "Test-only units: GCC (${TAMO_TEST_CLANG_COMPILER} uses the C++ library of GCC ${clang_gcc})")
    endif()
  else()
    message(STATUS "Test-only units: GCC (no clang++-14)")
  endif()
endif()

# The program's own sources in the Check build: clang at
# TAMO_CHECK_CLANG_OPT as well. On the largest library batch GCC at -Og took
# 29 CPU-s, clang at -O0 19 (at -Og, its -O1, 62); in a cold two-core build
# the program's 43 units took 220 CPU-s in place of 432. The tests pay some of
# it back: a quarter of the program cases ran 25 CPU-s with GCC's program, 38
# with this one (run in turns on the same cores). GCC's own flow warnings
# still come from the sanitizer build (scripts/test-sanitize, GCC at -Og),
# which CI builds the program in; the program that ships and the benchmarks
# build RelWithDebInfo with GCC. A target with a sanitizer of its own keeps
# GCC and its runtime. Called once at the end of the top-level file, before
# the precompiled headers are laid out.
option(TAMO_PROGRAM_CLANG "Compile the program's sources of the Check build with clang too" ON)
set(TAMO_CHECK_CLANG_OPT "-O0" CACHE STRING "Optimisation of the program's sources when clang compiles them")
function(tamo_clang_all dir)
  if(NOT TAMO_TEST_CLANG_ACTIVE OR NOT TAMO_PROGRAM_CLANG)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(test_only ${t} TAMO_TEST_ONLY)
    get_target_property(opts ${t} COMPILE_OPTIONS)
    get_target_property(lopts ${t} LINK_OPTIONS)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
        AND NOT test_only AND NOT "${opts};${lopts}" MATCHES "-fsanitize")
      target_compile_options(${t} PRIVATE $<$<CONFIG:Check>:${TAMO_CHECK_CLANG_OPT}>)
      tamo_use_clang(${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    tamo_clang_all(${d})
  endforeach()
endfunction()

# A few program sources that the tests run hot are optimised in the Check
# build all the same: the picture encoder (platform/gui/render.cpp) writes a
# PNG of every dialog a program case shows, and unoptimised its pixel loop
# was most of the platform layer's time there. Such a file leaves its unity
# batch and its precompiled header (made at the target's level); it is
# still compiled by the target's compiler. -DTAMO_CHECK_HOT_OPT=-O0 compiles
# it like the rest (to step through it in a debugger).
set(TAMO_CHECK_HOT_OPT "-O2" CACHE STRING "Optimisation of the hot program sources in the Check build")
function(tamo_check_hot target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Check" OR TAMO_CHECK_HOT_OPT STREQUAL "")
    return()
  endif()
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "${TAMO_CHECK_HOT_OPT}" SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# GCC collects its garbage from a heap of 128 MB on; a large unit (a test
# batch needs ~2 GB) spends a tenth of its time there. From 1 GB on it
# collects less often: side by side 8-13 % less CPU for a test batch, ~5 %
# for a library batch, ~0.5 GB more memory at the peak. Generated code is
# the same. Every job then holds 1 GB at least before it collects: an
# optimised library batch took 2,275 MB with it and 1,744 without, and a
# machine of 8 GB and four cores swapped at four jobs. So it is on only for
# the Check build (whose batches are cheapest) and only where the machine has
# 3 GB a core; -DTAMO_GCC_LARGE_HEAP=ON/OFF decides otherwise.
cmake_host_system_information(RESULT TAMO_HOST_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
cmake_host_system_information(RESULT TAMO_HOST_CORES QUERY NUMBER_OF_LOGICAL_CORES)
set(tamo_large_heap_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Check" AND TAMO_HOST_CORES GREATER 0)
  math(EXPR tamo_mb_per_core "${TAMO_HOST_MEMORY_MB} / ${TAMO_HOST_CORES}")
  if(tamo_mb_per_core GREATER_EQUAL 3072)
    set(tamo_large_heap_default ON)
  endif()
endif()
# A build folder configured before this rule holds ON whatever the machine:
# it takes the machine's default once; a choice made after that stays.
if(DEFINED CACHE{TAMO_GCC_LARGE_HEAP} AND NOT DEFINED CACHE{TAMO_GCC_LARGE_HEAP_CHOSEN} AND TAMO_GCC_LARGE_HEAP)
  set(TAMO_GCC_LARGE_HEAP ${tamo_large_heap_default} CACHE BOOL "Let GCC collect garbage less often" FORCE)
endif()
option(TAMO_GCC_LARGE_HEAP "Let GCC collect garbage less often" ${tamo_large_heap_default})
set(TAMO_GCC_LARGE_HEAP_CHOSEN ON CACHE INTERNAL "TAMO_GCC_LARGE_HEAP follows the machine or the user")
if(TAMO_GCC_LARGE_HEAP)
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:--param=ggc-min-expand=100;--param=ggc-min-heapsize=1048576>")
endif()

# A write, save or lock whose result is dropped fails the build that CI runs:
# such results are marked nodiscard.
add_compile_options($<$<CONFIG:Check>:-Werror=unused-result>)

# The standard library checks each element access of the Check build (an
# index past a string's or a vector's end aborts the test that makes it), so
# a read out of bounds fails a test instead of reading a neighbour's bytes.
add_compile_definitions($<$<CONFIG:Check>:_GLIBCXX_ASSERTIONS>)

# Unity builds: the files of one target, its subfolders included, are
# compiled together in batches of at most TAMO_UNITY_BATCH (see tamo_unity in
# tamo.cmake). A name that two files of a target define alike in an anonymous
# namespace then fails with "redefinition of ..." naming both files: give one
# of them a distinct name or move the shared helper into one file.
# -DTAMO_UNITY_BATCH=1000 (one batch per target) shows every clash a later
# batch boundary could bring; -DTAMO_UNITY=OFF builds file by file. Batches of
# 48 in place of 16 took 13-14 % less CPU (a folder's library and its tests
# alike: each instance of a template or inline function is compiled once per
# batch); larger batches only lengthen the longest unit. Batching a target's
# subfolders together in place of each folder on its own took 45 fewer
# units and about 5 % less CPU (the small folders of the editions, the
# platform layers, the classification). Batches of 96 in place of 48 join
# the halves of the seven largest targets (the cables library's two batches
# took 37.7 CPU-s at -Og, the one batch of both 31.1, at 1.3 GB in place of
# 0.9); every other target already fits in one.
# The program's sources that clang compiles at -O0 in the Check build
# (TAMO_PROGRAM_CLANG) go in batches of up to 160: the tender library's 138
# files took 35 CPU-s in two batches and 28 in one (0.8 GB). Test sources
# stay at 96: the tender tests' 111 files took no less in one batch.
# The optimised builds size their batches by what they cost: a job's peak
# memory grows with the source its batch holds. With -g1 and GCC's
# collector at its default, the batches of about 500 KB (cables, boards,
# results) took 1.2-1.35 GB, tender's 760 KB 1.7 GB, and batches of at most
# 256 KB 0.97 GB at most; so a batch takes at most TAMO_UNITY_OPT_KB of
# source and every job stays below 1 GB. The largest targets (tender,
# cables, results, boards, symbols, raceways: 450-1,500 KB) go in two to
# six batches.
option(TAMO_UNITY "Compile the files of a target in batches" ON)
set(TAMO_UNITY_BATCH 96 CACHE STRING "Files per unity batch")
set(TAMO_UNITY_OPT_KB 256 CACHE STRING "KB of source per unity batch at most in the optimised builds (0: by count only)")
set(TAMO_UNITY_PROGRAM_BATCH 160 CACHE STRING "Files per unity batch of the program's sources in the Check build by clang")

# Linker: mold, else lld, else the compiler's default.
option(TAMO_FAST_LINKER "Link with mold or lld when present" ON)
if(TAMO_FAST_LINKER AND NOT CMAKE_CXX_FLAGS MATCHES "-fuse-ld=")
  include(CheckLinkerFlag)
  foreach(ld mold lld)
    check_linker_flag(CXX "-fuse-ld=${ld}" TAMO_HAVE_LD_${ld})
    if(TAMO_HAVE_LD_${ld})
      add_link_options("-fuse-ld=${ld}")
      message(STATUS "Linker: ${ld}")
      break()
    endif()
  endforeach()
endif()

# Compiler cache. Paths are hashed relative to the source root so that
# another clone on the same machine hits what this one filled; the
# precompiled headers need their time stamps ignored. A launcher given on
# the command line (scripts/build-stats times each unit) takes its place.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_ccache ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()
