# The desktop front end: window, GL ES 3 renderer, OpenAL sound. Optional: built only when
# GLFW, GL ES, OpenAL and stb are installed (tools/install-deps desktop), so the headless
# build never needs them. Included right after the engine's sources are globbed.

find_package(glfw3 3.3 QUIET)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SQUADRUN_GLES QUIET IMPORTED_TARGET glesv2)
  pkg_check_modules(SQUADRUN_OPENAL QUIET IMPORTED_TARGET openal)
  pkg_check_modules(SQUADRUN_STB QUIET IMPORTED_TARGET stb)
endif()

set(SQUADRUN_DESKTOP OFF)
if(TARGET glfw AND SQUADRUN_GLES_FOUND AND SQUADRUN_OPENAL_FOUND AND SQUADRUN_STB_FOUND)
  set(SQUADRUN_DESKTOP ON)
elseif(NOT EMSCRIPTEN)
  message(STATUS "squadrun: desktop front end not built (needs libglfw3-dev, libgles-dev, libopenal-dev, "
                 "libstb-dev: tools/install-deps desktop)")
endif()

if(SQUADRUN_DESKTOP)
  file(GLOB SQUADRUN_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/gles/*.cpp
       ${CMAKE_SOURCE_DIR}/src/platform/backends/openal/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/backends/glfw/*.cpp)
  add_library(squadrun_desktop STATIC ${SQUADRUN_DESKTOP_SOURCES})
  add_library(squadrun::desktop ALIAS squadrun_desktop)
  target_link_libraries(squadrun_desktop PUBLIC squadrun_platform glfw PkgConfig::SQUADRUN_GLES
                        PkgConfig::SQUADRUN_OPENAL PkgConfig::SQUADRUN_STB PRIVATE squadrun_warnings)

  # Tests and the benchmark need the game targets, which are made after this file is read.
  function(squadrun_desktop_checks)
    if(SQUADRUN_TESTS)
      find_package(GTest REQUIRED)
      include(GoogleTest)
      file(GLOB SQUADRUN_DESKTOP_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/desktop/*Test.cpp)
      list(FILTER SQUADRUN_DESKTOP_TESTS EXCLUDE REGEX "ScreenshotTest\\.cpp$")
      add_executable(squadrun_desktop_tests ${SQUADRUN_DESKTOP_TESTS})
      target_link_libraries(squadrun_desktop_tests PRIVATE squadrun_desktop squadrun_warnings GTest::gtest
                            GTest::gtest_main)
      gtest_discover_tests(squadrun_desktop_tests DISCOVERY_TIMEOUT 60)
      if(TARGET squadrun_desktop_app)
        add_executable(squadrun_screenshot_test ${CMAKE_SOURCE_DIR}/tests/desktop/ScreenshotTest.cpp)
        target_link_libraries(squadrun_screenshot_test PRIVATE squadrun_desktop_app squadrun_warnings GTest::gtest)
        # Needs a display: run under a virtual X server; 77 is a skip (no xvfb-run, no display).
        add_test(NAME desktop.screenshots COMMAND ${CMAKE_SOURCE_DIR}/tests/desktop/under-xvfb
                                                  $<TARGET_FILE:squadrun_screenshot_test>)
        set_tests_properties(desktop.screenshots PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                             ENVIRONMENT "ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/desktop/lsan.supp")
      endif()
    endif()
    if(SQUADRUN_BENCH AND TARGET squadrun_desktop_app)
      find_package(benchmark REQUIRED)
      add_executable(bench_render ${CMAKE_SOURCE_DIR}/bench/bench_render.cpp)
      target_link_libraries(bench_render PRIVATE squadrun_desktop_app benchmark::benchmark)
    endif()
  endfunction()
  cmake_language(DEFER CALL squadrun_desktop_checks)
endif()
