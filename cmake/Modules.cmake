# Build helpers: every module globs its own folder so adding a file needs no CMake edit.

add_library(om_options INTERFACE)
target_compile_options(om_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(OM_WERROR)
  target_compile_options(om_options INTERFACE -Werror)
endif()
if(OM_SANITIZE)
  # -O1, as the sanitizers' own guides advise: several times faster than -O0
  # under instrumentation, and the reports still point at the right lines.
  target_compile_options(om_options INTERFACE -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(om_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(om_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(om_options INTERFACE OM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Precompiled headers: the standard and third-party headers nearly every
# source includes, compiled once per build tree (one set for the game's
# libraries, one with GoogleTest for the test binaries) and reused by every
# target. A target whose flags do not match simply reads the headers as text.
option(OM_PCH "Precompile the common headers (faster builds)" ON)
# GCC 12 loses the system-header shield for precompiled standard headers, so
# its optimizer's false array-bounds and restrict reports in libstdc++ would
# fail an optimized -Werror build; those builds read the headers as text.
if(OM_PCH AND OM_WERROR AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  message(STATUS "precompiled headers off: optimized build with warnings as errors")
  set(OM_PCH OFF)
endif()
set(OM_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <span>
  <string> <string_view> <tuple> <unordered_map> <utility> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
if(OM_PCH)
  file(WRITE ${PROJECT_BINARY_DIR}/om_pch.cpp "// The common headers' precompiled form is built from here.\n")
  add_library(om_pch_lib STATIC ${PROJECT_BINARY_DIR}/om_pch.cpp)
  target_link_libraries(om_pch_lib PUBLIC om_options glm::glm fmt::fmt)
  target_precompile_headers(om_pch_lib PRIVATE ${OM_PCH_HEADERS})
endif()
macro(om_use_pch target kind)
  if(OM_PCH)
    if(NOT TARGET om_pch_${kind})
      add_library(om_pch_${kind} STATIC ${PROJECT_BINARY_DIR}/om_pch.cpp)
      target_link_libraries(om_pch_${kind} PUBLIC om_options glm::glm fmt::fmt GTest::gtest GTest::gmock)
      target_precompile_headers(om_pch_${kind} PRIVATE ${OM_PCH_HEADERS} <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} REUSE_FROM om_pch_${kind})
  endif()
endmacro()

# om_module(<target> DIRS <dir>... [DEPS <target>...])
# A static library made of every .cpp under the given source folders.
function(om_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${s})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC om_options ${M_DEPS})
    om_use_pch(${name} lib)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE om_options ${M_DEPS})
  endif()
endfunction()

# om_tests(<target> DIR <dir> [DEPS ...] [GL | SHOTS])
# One GoogleTest binary per test folder. GL tests link the SDL and GL backends
# and run with the offscreen video driver and without leak checks, because
# Mesa's own leaks cannot be suppressed. With SHOTS the folder's screenshot
# tests (*ScreenshotTest.cpp, *ShotTest.cpp) and the tests of real devices
# (*DeviceTest.cpp) go into <target>_shots, a GL
# binary, so that <target> itself links neither SDL nor GL.
function(om_tests name)
  cmake_parse_arguments(T "GL;SHOTS" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(T_SHOTS)
    set(shots ${sources})
    list(FILTER shots INCLUDE REGEX "(Screenshot|Shot|Device)Test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "(Screenshot|Shot|Device)Test\\.cpp$")
    if(shots)
      om_test_binary(${name}_shots "${shots}" "${T_DEPS}" TRUE)
    endif()
  endif()
  if(sources)
    om_test_binary(${name} "${sources}" "${T_DEPS}" ${T_GL})
  endif()
endfunction()

function(om_test_binary name sources deps gl)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE om_test_support ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  om_use_pch(${name} test)
  set(env "OM_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(gl)
    target_link_libraries(${name} PRIVATE engine_sdl_gl)
    list(APPEND env "SDL_VIDEODRIVER=offscreen" "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # The variables ride in front of the test command: gtest_discover_tests
  # splits a list-valued ENVIRONMENT property into loose words, which keeps
  # only the first variable.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# om_bench(<name> [DEPS ...]): bench/<name>.cpp with the allocation counter.
function(om_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE om_bench_support ${B_DEPS} benchmark::benchmark)
endfunction()
