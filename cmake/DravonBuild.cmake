# Shared compiler settings and the helpers every CMakeLists.txt uses.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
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
  # Coverage instrumentation everywhere, so the fuzzers see into the libraries.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The code the fuzz targets run (the libraries, the stand-ins, the targets
  # themselves) is optimised lightly, as fuzzing builds usually are: unoptimised,
  # every small inline function is a call with coverage of its own, so the
  # heavier targets ran a few hundred inputs a second and spent most of it on
  # sorting that coverage. Test programs' own sources keep the build's level;
  # setting this empty builds everything unoptimised, for a debugger.
  set(DRAVON_FUZZED_CODE_OPTIONS -O1 CACHE STRING "Compile options of the code the fuzz targets run")
endif()

# dravon_fuzzed_code(target): the target is code the fuzz targets run.
function(dravon_fuzzed_code target)
  if(DRAVON_FUZZED_CODE_OPTIONS)
    target_compile_options(${target} PRIVATE ${DRAVON_FUZZED_CODE_OPTIONS})
  endif()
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
# A GoogleTest executable; each test case is registered with CTest.
# INPUTS names a fixture folder, passed as DRAVON_TEST_INPUTS so tests never
# depend on the working directory.
function(dravon_add_test name)
  cmake_parse_arguments(ARG "" "INPUTS" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} dravon_test_main)
  if(ARG_INPUTS)
    target_compile_definitions(${name} PRIVATE DRAVON_TEST_INPUTS="${ARG_INPUTS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "LC_ALL=C;UBSAN_OPTIONS=print_stacktrace=1")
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
