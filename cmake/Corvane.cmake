# House rules for every target: C++23 on GCC, warnings on (errors in CI), ccache when present.
set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(CORVANE_WERROR "Treat warnings as errors" OFF)
option(CORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CORVANE_SERVERLESS_TESTS_SANITIZED_ONLY
       "Leave the tests that run again in the sanitized build (labels library and app_model) out of this build's default target and test list" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 inlines Asio's coroutine frame allocation into each coroutine and then takes the frame's
# own deallocation for a mismatch: a false positive that would otherwise need silencing per file.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(corvane_options INTERFACE -Wno-mismatched-new-delete)
endif()
if(CORVANE_WERROR)
  target_compile_options(corvane_options INTERFACE -Werror)
endif()
# GCC collects its heap as a unit's compile grows past 128 MB; our unity units allocate 1-2 GB, and
# collecting on the way costs them about a fourteenth of their compile. A machine with the memory
# for it (CI: two jobs on 24 GB) sets the heap that is first collected (in KB) higher.
set(CORVANE_GCC_HEAP_KB "" CACHE STRING "GCC's heap size before its first collection, in KB (empty: GCC's own)")
if(CORVANE_GCC_HEAP_KB AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(corvane_options INTERFACE --param=ggc-min-heapsize=${CORVANE_GCC_HEAP_KB})
endif()
if(CORVANE_SANITIZE)
  # Without UBSan's null and alignment checks: a null dereference still stops the test (ASan reports
  # the fault with its stack), a misaligned access is no fault on the machines this runs on, and
  # the two checks were over a quarter of the sanitized build's compile time.
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-sanitize=null,alignment
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
  # For the tests that bound their own time.
  target_compile_definitions(corvane_options INTERFACE CORVANE_SANITIZED)
endif()
# Link with LLVM's linker where present (scripts/install-deps installs it), else gold: either takes
# a fraction of the default linker's time on the test programs.
include(CheckLinkerFlag)
foreach(linker IN ITEMS lld gold)
  check_linker_flag(CXX "-fuse-ld=${linker}" CORVANE_HAS_LD_${linker})
  if(CORVANE_HAS_LD_${linker})
    target_link_options(corvane_options INTERFACE "-fuse-ld=${linker}")
    # lld lays each file's start-up and cold code among its hot code, unlike the default linker:
    # kept in ranges of their own, the code a program runs lies on fewer pages, and as the kernel
    # maps the neighbours of each page a program touches, that is a smaller resident set.
    if(linker STREQUAL "lld")
      target_link_options(corvane_options INTERFACE "LINKER:-z,keep-text-section-prefix")
    endif()
    break()
  endif()
endforeach()
# Standalone Asio, no Boost; coroutines come with C++20.
target_compile_definitions(corvane_options INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)

# Build time: CI may run on two cores without ccache. Two shared precompiled headers carry the
# headers most files parse (the standard library, Asio, ICU, GoogleTest), each built once and
# reused by every plain target; and test code, which only drives the libraries, is compiled without
# optimisation (optimising and generating code was over half of a test unit's compile time; the
# libraries under test keep their build's level). The test headers are built the same way, since a
# header precompiled at another level is refused.
option(CORVANE_PRECOMPILED_HEADERS "Share precompiled headers between the plain targets" ON)
# Source and test files are compiled up to 24 to a translation unit: each unit then parses the
# headers its files share, and instantiates the templates they use, once instead of once per file
# (24 rather than 8 took over a quarter off the heavy targets' compile steps).
option(CORVANE_UNITY_BUILD "Compile the files a few to a translation unit" ON)
set(CORVANE_UNITY_BATCH_SIZE 24 CACHE STRING "Files per translation unit in the unity build")
add_library(corvane_test_options INTERFACE)
target_compile_options(corvane_test_options INTERFACE -O0)
set(corvane_pch_common
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstring> <deque> <expected>
  <functional> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <system_error>
  <unordered_map> <unordered_set> <utility> <variant> <vector>
  <asio/any_io_executor.hpp> <asio/awaitable.hpp> <asio/bind_cancellation_slot.hpp>
  <asio/cancellation_signal.hpp> <asio/co_spawn.hpp> <asio/detached.hpp> <asio/error.hpp>
  <asio/io_context.hpp> <asio/post.hpp> <asio/steady_timer.hpp> <asio/strand.hpp>
  <asio/this_coro.hpp> <asio/use_awaitable.hpp>
  <unicode/uchar.h> <unicode/unistr.h> <unicode/locid.h>)
if(CORVANE_PRECOMPILED_HEADERS)
  # A PCH that doesn't fit a target is skipped with a warning, never a failed build. Every target
  # compiles with -pthread, as the GLib users must, so that one PCH fits them all.
  target_compile_options(corvane_options INTERFACE -Wno-error=invalid-pch -pthread)
  # GCC 12 misreads std::string concatenations inlined under a precompiled header as overflows
  # (false -Warray-bounds on char_traits::copy, dozens of them): off there; the sanitizer build
  # still catches a real overflow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(corvane_options INTERFACE -Wno-array-bounds)
    # Test code, whose helpers build many such strings, reads the same as -Wstringop-overflow and
    # -overread; the libraries switch those off file by file (corvane_pch_string_warnings_off).
    target_compile_options(corvane_test_options INTERFACE -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  # Written only when missing or changed, so that a new configure run doesn't recompile it.
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/corvane_pch.cpp" CONTENT "// The precompiled headers' own translation unit.\n")
  add_library(corvane_library_pch OBJECT "${CMAKE_BINARY_DIR}/corvane_pch.cpp")
  target_link_libraries(corvane_library_pch PRIVATE corvane_options corvane_asio)
  target_precompile_headers(corvane_library_pch PRIVATE ${corvane_pch_common})
endif()

# The tests' shared headers: the libraries' and GoogleTest's. Called once GoogleTest is found.
function(corvane_add_test_precompiled_headers)
  if(CORVANE_PRECOMPILED_HEADERS)
    add_library(corvane_test_pch OBJECT "${CMAKE_BINARY_DIR}/corvane_pch.cpp")
    target_link_libraries(corvane_test_pch PRIVATE corvane_options corvane_test_options corvane_asio GTest::gtest)
    target_precompile_headers(corvane_test_pch PRIVATE ${corvane_pch_common} <gtest/gtest.h>)
  endif()
endfunction()

# corvane_use_precompiled_headers(<target> LIBRARY|TEST): the shared headers for a plain target.
function(corvane_use_precompiled_headers target kind)
  if(kind STREQUAL "TEST")
    target_link_libraries(${target} PRIVATE corvane_test_options)
  endif()
  if(NOT CORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM corvane_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM corvane_library_pch)
  endif()
endfunction()

# corvane_pch_string_warnings_off(<file>...): GCC 12, under the shared precompiled headers, takes
# some std::string copies and moves in these files (relative to the calling folder) for reads or
# writes past the string's inline buffer: false -Wstringop-overflow/-overread, off for them alone.
function(corvane_pch_string_warnings_off)
  if(CORVANE_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# corvane_unity_build(<target>): the target's files compile a few to a translation unit.
function(corvane_unity_build target)
  if(CORVANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORVANE_UNITY_BATCH_SIZE})
    # A file's own types then sit in an included file, which GCC would take for a header's.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# corvane_unity_skip(<file>...): files (relative to the calling folder) that define a helper of the
# same name as another file of their target compile on their own.
function(corvane_unity_skip)
  list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# corvane_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per subsystem directory; headers are included as "<Subsystem>/<File>.h"
# relative to CorvaneKit/.
function(corvane_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder that so far holds only headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/CorvaneKit")
    target_link_libraries(${name} INTERFACE corvane_options ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/CorvaneKit")
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  corvane_use_precompiled_headers(${name} LIBRARY)
  corvane_unity_build(${name})
endfunction()

# corvane_add_test(<target> LABEL <Subsystem> SOURCES ... LIBS ... [MAILSERVER] [DESKTOP] [QT] [SERIAL] [TIMEOUT <s>])
# A GoogleTest binary whose tests carry the subsystem's label; MAILSERVER adds the "mailserver"
# label and makes the tests depend on the mail-server fixture; DESKTOP likewise adds "desktop" and
# the private desktop session (keyring, notice recorder) with $CORVANE_DESKTOP_ENV. QT marks a
# test on Qt, which keeps Qt's own precompiled headers instead of the shared ones. The tests of the
# ORCA_SUITES run a screen reader beside the app and hold two of ctest's job slots: a starved Orca
# drops what it hears in a flood of changes, so fewer tests share the cores with it. The tests of
# the APART suites need a process each (they share what a process loads once) where a program's
# tests otherwise run in one (the sanitized build's app model tests).
function(corvane_add_test target)
  if(NOT CORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "MAILSERVER;DESKTOP;QT;SERIAL" "LABEL;TIMEOUT" "SOURCES;LIBS;ORCA_SUITES;APART" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE corvane_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(CORVANE_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/fixtures/sanitizer/LeakSuppressions.cpp")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/tests/fixtures/sanitizer/LeakSuppressions.cpp"
                                TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
  corvane_unity_build(${target})
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE corvane_test_options)
  else()
    corvane_use_precompiled_headers(${target} TEST)
  endif()
  # Shared test servers and data live in tests/fixtures/ (included as "<fixture>/<File>.h").
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_compile_definitions(${target} PRIVATE
    CORVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # gtest_discover_tests splits list values given in PROPERTIES (CMake 3.25), so labels, the
  # fixture and the environment are set by a script ctest includes after the discovered tests.
  set(labels ${ARG_LABEL})
  # The library's tests that need neither servers nor a desktop session: `make test` runs them a
  # second time, built by the asan preset (the target library_tests, the label "library"). The
  # app's tests that need neither servers, a desktop session nor the view-test rig (its models,
  # views and stores, offscreen) likewise (the target app_model_tests, the label "app_model").
  # Under the sanitizers a process's start costs a third of a second, some three thousand times
  # for the two: there each program runs whole, as one test, its APART suites apart.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/CorvaneKit/" kitPosition)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/Corvane/" appPosition)
  set(sanitizedLabel "")
  if(kitPosition EQUAL 0 AND NOT ARG_MAILSERVER AND NOT ARG_DESKTOP)
    set(sanitizedLabel library)
    set_property(GLOBAL APPEND PROPERTY CORVANE_LIBRARY_TESTS ${target})
  elseif(appPosition EQUAL 0 AND NOT ARG_MAILSERVER AND NOT ARG_DESKTOP AND NOT "corvane_viewtest_client" IN_LIST ARG_LIBS)
    set(sanitizedLabel app_model)
    set_property(GLOBAL APPEND PROPERTY CORVANE_APP_MODEL_TESTS ${target})
  endif()
  set(apart "")
  if(sanitizedLabel)
    if(NOT CORVANE_SANITIZE AND CORVANE_SERVERLESS_TESTS_SANITIZED_ONLY)
      # `make test` runs these in the sanitized build only: building and running them here too, at
      # -O1, took a third of this build's time on two cores to run the same code again.
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    elseif(NOT CORVANE_SANITIZE)
      list(APPEND labels ${sanitizedLabel})
    else()
      set(filter "")
      if(ARG_APART)
        list(JOIN ARG_APART ".*:" apartSuites)
        set(filter "--gtest_filter=-${apartSuites}.*")
        list(JOIN ARG_APART "|" apartSuites)
        set(apart [=[
  foreach(test IN LISTS @target@_TESTS)
    if(test MATCHES "^(@apartSuites@)\\.")
      set_tests_properties("${test}" PROPERTIES LABELS "@labels@;@sanitizedLabel@")
    endif()
  endforeach()
]=])
        string(CONFIGURE "${apart}" apart @ONLY)
      endif()
      add_test(NAME ${target} COMMAND ${target} ${filter})
      set_tests_properties(${target} PROPERTIES LABELS "${labels};${sanitizedLabel}" TIMEOUT 900)
    endif()
  endif()
  set(fixtures "")
  set(environment "")
  if(ARG_MAILSERVER)
    list(APPEND labels mailserver)
    list(APPEND fixtures mailserver)
    list(APPEND environment "CORVANE_MAILSERVER_ENV=${CORVANE_MAILSERVER_ENV_FILE}")
  endif()
  if(ARG_DESKTOP)
    list(APPEND labels desktop)
    list(APPEND fixtures desktop)
    list(APPEND environment "CORVANE_DESKTOP_ENV=${CORVANE_DESKTOP_ENV_FILE}")
  endif()
  # Tests on the view-test rig: after the last of them, a check that none left a process behind.
  if("corvane_viewtest_client" IN_LIST ARG_LIBS)
    list(APPEND fixtures viewtest)
  endif()
  set(extra "")
  if(fixtures)
    set(extra "FIXTURES_REQUIRED \"${fixtures}\" ENVIRONMENT \"${environment}\"")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  # SERIAL: tests that start whole apps against server accounts run one at a time within their
  # suite (a parameterised suite's "Prefix/" belongs to it), whose tests share its users' mailboxes.
  # Each suite has users of its own, so suites run side by side: no other app's work on the same
  # mailboxes decides their outcome, and most of their time is spent waiting on servers and clocks.
  set(locks "")
  if(ARG_SERIAL)
    set(locks [=[
  foreach(test IN LISTS @target@_TESTS)
    string(REGEX REPLACE "^([^/.]+/)?([^/.]+)\\..*$" "\\2" suite "${test}")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK "appserver_${suite}")
  endforeach()
]=])
    string(CONFIGURE "${locks}" locks @ONLY)
  endif()
  if(ARG_ORCA_SUITES)
    list(JOIN ARG_ORCA_SUITES "|" orcaSuites)
    set(orca [=[
  foreach(test IN LISTS @target@_TESTS)
    if(test MATCHES "^(@orcaSuites@)\\.")
      set_tests_properties("${test}" PROPERTIES PROCESSORS 2)
    endif()
  endforeach()
]=])
    string(CONFIGURE "${orca}" orca @ONLY)
    string(APPEND locks "${orca}")
  endif()
  string(APPEND locks "${apart}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${script}"
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\" ${extra})\n"
       "${locks}"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Libraries from Debian's packages (never vendored).
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt 9 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(corvane_asio INTERFACE)
target_include_directories(corvane_asio SYSTEM INTERFACE "${ASIO_INCLUDE_DIR}")
target_link_libraries(corvane_asio INTERFACE Threads::Threads)

# Each subsystem's CMakeLists.txt picks up every .cpp in its folder and every tests/*.cpp:
# adding a file needs no edit here.
macro(corvane_subsystem_sources out)
  file(GLOB ${out} CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
endmacro()
macro(corvane_subsystem_tests out)
  file(GLOB ${out} CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
endmacro()
