# House rules for every target: C++23 on GCC, warnings on (errors in CI), ccache when present.
set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(CORVANE_WERROR "Treat warnings as errors" OFF)
option(CORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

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
if(CORVANE_SANITIZE)
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()
# Standalone Asio, no Boost; coroutines come with C++20.
target_compile_definitions(corvane_options INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)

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
endfunction()

# corvane_add_test(<target> LABEL <Subsystem> SOURCES ... LIBS ... [MAILSERVER] [DESKTOP])
# A GoogleTest binary whose tests carry the subsystem's label; MAILSERVER adds the "mailserver"
# label and makes the tests depend on the mail-server fixture; DESKTOP likewise adds "desktop" and
# the private desktop session (keyring, notice recorder) with $CORVANE_DESKTOP_ENV.
function(corvane_add_test target)
  if(NOT CORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "MAILSERVER;DESKTOP" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE corvane_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test servers and data live in tests/fixtures/ (included as "<fixture>/<File>.h").
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_compile_definitions(${target} PRIVATE
    CORVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # gtest_discover_tests splits list values given in PROPERTIES (CMake 3.25), so labels, the
  # fixture and the environment are set by a script ctest includes after the discovered tests.
  set(labels ${ARG_LABEL})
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
  set(extra "")
  if(fixtures)
    set(extra "FIXTURES_REQUIRED \"${fixtures}\" ENVIRONMENT \"${environment}\"")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${script}"
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\" ${extra})\n"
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
