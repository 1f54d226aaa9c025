# Shared compiler settings and the helpers every CMakeLists.txt uses.

# ccache, unless the caller chose a launcher of their own. The precompiled
# headers below are cached only when ccache may ignore their timestamps and
# the macros a header could have seen. In its depend mode a miss costs
# little more than the compiler's own run: ccache hashes the headers the
# compiler lists as it compiles instead of running the preprocessor first,
# which made a build with an empty cache (a fresh machine) a quarter slower.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher env CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# lld, where the machine has it: the test and fuzz programs are large, and it
# links them several times faster than the system's linker.
find_program(DRAVON_LLD ld.lld)
if(DRAVON_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Four-character codes are written as multi-character constants on purpose.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-multichar
                    -Wno-missing-field-initializers)

if(DRAVON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(DRAVON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DRAVON_FUZZ needs clang")
  endif()
  # The code the fuzz targets run (the libraries, the stand-ins, the targets
  # themselves) is optimised lightly, as fuzzing builds usually are: unoptimised,
  # every small inline function is a call with coverage of its own, so the
  # heavier targets ran a few hundred inputs a second and spent most of it on
  # sorting that coverage. Test programs' own sources keep the build's level;
  # setting this empty builds everything unoptimised, for a debugger.
  set(DRAVON_FUZZED_CODE_OPTIONS -O1 CACHE STRING "Compile options of the code the fuzz targets run")
endif()

# dravon_fuzzed_code(target): the target is code the fuzz targets run. It gets
# the coverage instrumentation the fuzzers steer by; nothing else does (the
# tests' own sources would only grow and compile slower with it).
function(dravon_fuzzed_code target)
  if(DRAVON_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link ${DRAVON_FUZZED_CODE_OPTIONS})
  endif()
endfunction()

# DRAVON_PCH: the standard library's headers that nearly every source
# includes (GoogleTest's too, in the tests) are parsed once per target rather
# than once per source, about a fifth of a source's compile time. The test
# build turns it on; the release build leaves it off, so that a source that
# forgets one of these includes still fails to compile somewhere.
option(DRAVON_PCH "Precompile the common standard headers" OFF)
set(DRAVON_PCH_HEADERS <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits>
    <map> <memory> <mutex> <optional> <ostream> <string> <unordered_map> <variant> <vector>)

# dravon_precompile(target [header ...]): the target's sources take the
# precompiled headers, and these further ones, but for sources compiled
# with options or definitions of their own, which a header precompiled with
# the target's could not serve (clang refuses one built for another
# optimisation level or instruction set). Those are known only once the
# folder's list has run to its end.
function(dravon_precompile target)
  if(NOT DRAVON_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${DRAVON_PCH_HEADERS} ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL dravon_skip_pch_where_options_differ [[${target}]])")
endfunction()

function(dravon_skip_pch_where_options_differ target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(flags ${source} COMPILE_FLAGS)
    if(options OR definitions OR flags)
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Product code reaches every library by its path from src/ ("core/CString.h").
set(DRAVON_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# dravon_add_library(name SOURCES ... LINKS ...)
# One static library per subsystem; the LINKS line is its place in the
# architecture (dependencies only downward).
function(dravon_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  dravon_fuzzed_code(${name})
  dravon_precompile(${name})
  target_include_directories(${name} PUBLIC ${DRAVON_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# dravon_add_whole_library(name SOURCES ... LINKS ...)
# The same, for a library that hands parts of itself to the core through
# static registrars (core/UpperLayers.h): nothing names those objects, so a
# program must take the library whole. The archive is the target
# name_archive (still built as libname.a); `name` is an interface that links
# it with the whole-archive feature, so no consumer can link it plainly and
# lose the registrars.
function(dravon_add_whole_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  dravon_add_library(${name}_archive SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS})
  set_target_properties(${name}_archive PROPERTIES OUTPUT_NAME ${name})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# dravon_add_test(name SOURCES ... LINKS ... [INPUTS dir])
# A GoogleTest executable, registered with CTest as one test that runs all its
# cases in one process: the test main gives every case a fresh platform, and
# what must start in a process of its own runs in one (support/FreshProcess.h,
# and the executables kept apart for what a process reads once). Starting a
# sanitized process costs more than most cases, so a process per case spent
# most of the run starting processes. Its output is brief: the failing cases
# and their messages. Run single cases with the executable's --gtest_filter.
# INPUTS names a fixture folder, passed as DRAVON_TEST_INPUTS so tests never
# depend on the working directory. SHARDS n registers the executable as n
# tests instead, each running every n-th case (GoogleTest's own sharding), for
# an executable whose one process would otherwise be the last to finish while
# the other cores idle.
function(dravon_add_test name)
  cmake_parse_arguments(ARG "" "INPUTS;SHARDS" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} dravon_test_main)
  dravon_precompile(${name} <gtest/gtest.h> <gmock/gmock.h>)
  if(ARG_INPUTS)
    target_compile_definitions(${name} PRIVATE DRAVON_TEST_INPUTS="${ARG_INPUTS}")
  endif()
  set(environment "LC_ALL=C;UBSAN_OPTIONS=print_stacktrace=1")
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT
      "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# dravon_add_fuzzer(name SOURCES ... LINKS ... [CORPUS dir] [RUNS n] [DICT file])
# A libFuzzer target, plus a short deterministic run over its seed corpus as a
# test. DICT names a libFuzzer dictionary of the input's tokens.
function(dravon_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS;DICT" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  dravon_fuzzed_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  # The fuzz folder for the targets' shared checks, the tests' for their support code.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  # libFuzzer writes new inputs into its first corpus folder: give it a
  # scratch folder in the build tree so the seeds in the repo stay as they are.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  file(MAKE_DIRECTORY ${scratch})
  set(dict)
  if(ARG_DICT)
    set(dict -dict=${ARG_DICT})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${name} -seed=1 -runs=${ARG_RUNS} -max_total_time=60 ${dict}
                   ${scratch} ${ARG_CORPUS})
endfunction()
