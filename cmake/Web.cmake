# The web build: the same game compiled to WebAssembly by Emscripten, drawn with WebGL 2,
# played by touch, heard through WebAudio, its progress in the browser's local storage.
# Read only when the compiler is Emscripten (the `web` preset); the other builds skip it.
# Run as a script (cmake -DSITE=... -DPAGE=... -P cmake/Web.cmake) it lays out the site.

if(CMAKE_SCRIPT_MODE_FILE)
  # The page files go beside the game's; the service worker's cache is named after a hash of
  # everything it serves, so a new build replaces the old cache and an unchanged one keeps it.
  file(GLOB page_files ${PAGE}/*)
  file(COPY ${page_files} DESTINATION ${SITE})
  set(served index.html manifest.webmanifest icon.svg squadrun-web.js squadrun-web.wasm squadrun-web.data)
  set(digest "")
  foreach(f ${served})
    if(NOT EXISTS ${SITE}/${f})
      message(FATAL_ERROR "squadrun web: ${SITE}/${f} is missing")
    endif()
    file(SHA256 ${SITE}/${f} h)
    string(APPEND digest ${h})
  endforeach()
  string(SHA256 version "${digest}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${PAGE}/sw.js worker)
  string(REPLACE "@SQUADRUN_BUILD@" ${version} worker "${worker}")
  file(WRITE ${SITE}/sw.js "${worker}")
  return()
endif()

if(NOT EMSCRIPTEN)
  return()
endif()

# Emscripten's libc++ still has only the experimental coroutines, which clang 14 warns about;
# its clang does not know gcc's -Wshadow=local. The level loader reports errors it catches.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option -fexceptions)
add_link_options(-fexceptions)

# Header-only Debian packages: the cross compiler must see their folders and nothing else of
# /usr/include, whose C library headers would shadow Emscripten's own.
set(SQUADRUN_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${SQUADRUN_WEB_HEADERS})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "squadrun web: /usr/include/${dir} is missing (tools/install-deps build desktop)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${SQUADRUN_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
file(WRITE ${SQUADRUN_WEB_HEADERS}/nlohmann_json-config.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${SQUADRUN_WEB_HEADERS}\")\n"
     "endif()\n")
file(WRITE ${SQUADRUN_WEB_HEADERS}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION 3.11)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${SQUADRUN_WEB_HEADERS} CACHE PATH "" FORCE)

set(SQUADRUN_WEB ON)
set(SQUADRUN_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "The UI font packed into the web build")
# The UI bakes printable ASCII only, so the packed font keeps just those glyphs: a phone then
# downloads a few kilobytes instead of the whole font. Without Debian's fontTools the whole
# font is packed.
find_program(SQUADRUN_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(SQUADRUN_WEB_SUBSET OFF)
if(SQUADRUN_SYSTEM_PYTHON)
  execute_process(COMMAND ${SQUADRUN_SYSTEM_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE no_subset
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_subset EQUAL 0)
    set(SQUADRUN_WEB_SUBSET ON)
  endif()
endif()
if(NOT SQUADRUN_WEB_SUBSET)
  message(STATUS "squadrun web: packing the whole font (python3-fonttools makes it a few kilobytes)")
endif()

# Made once the game's targets exist (they come after this file is read).
function(squadrun_web_targets)
  file(GLOB SQUADRUN_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/gles/*.cpp
       ${CMAKE_SOURCE_DIR}/src/platform/backends/openal/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/backends/web/*.cpp)
  add_library(squadrun_web STATIC ${SQUADRUN_WEB_SOURCES})
  target_include_directories(squadrun_web PUBLIC ${SQUADRUN_WEB_HEADERS})
  target_link_libraries(squadrun_web PUBLIC squadrun_platform PRIVATE squadrun_warnings)

  set(site ${CMAKE_BINARY_DIR}/site)
  set(font ${SQUADRUN_WEB_FONT})
  if(SQUADRUN_WEB_SUBSET)
    set(font ${CMAKE_BINARY_DIR}/web-font/ui.ttf)
    add_custom_command(OUTPUT ${font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-font
      COMMAND ${SQUADRUN_SYSTEM_PYTHON} -m fontTools.subset ${SQUADRUN_WEB_FONT} --unicodes=U+0020-007E
              --layout-features= --no-hinting --drop-tables+=FFTM --output-file=${font}
      DEPENDS ${SQUADRUN_WEB_FONT} VERBATIM)
    add_custom_target(squadrun-web-font DEPENDS ${font})
  endif()
  file(GLOB SQUADRUN_WEB_APP CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/web/*.cpp)
  add_executable(squadrun-web ${SQUADRUN_WEB_APP})
  if(TARGET squadrun-web-font)
    add_dependencies(squadrun-web squadrun-web-font)
  endif()
  target_link_libraries(squadrun-web PRIVATE squadrun_web squadrun_sim squadrun_warnings)
  # The levels and the font are packed at their desktop paths' web twins: /data and /fonts.
  target_compile_definitions(squadrun-web PRIVATE SQUADRUN_WEB_DATA="/data" SQUADRUN_WEB_FONT="/fonts/ui.ttf")
  set_target_properties(squadrun-web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
  target_link_options(squadrun-web PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lopenal
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/levels@/data/levels"
    "SHELL:--preload-file ${font}@/fonts/ui.ttf")
  set_property(TARGET squadrun-web APPEND PROPERTY LINK_DEPENDS ${font})

  # The page, its manifest, icon and service worker go beside the build's output.
  file(GLOB SQUADRUN_WEB_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/levels/*.json)
  set_property(TARGET squadrun-web APPEND PROPERTY LINK_DEPENDS ${SQUADRUN_WEB_LEVELS})
  file(GLOB SQUADRUN_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
  add_custom_target(squadrun-web-site ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DPAGE=${CMAKE_SOURCE_DIR}/web/page -P ${CMAKE_SOURCE_DIR}/cmake/Web.cmake
    DEPENDS squadrun-web ${SQUADRUN_WEB_PAGE} VERBATIM)
endfunction()
cmake_language(DEFER CALL squadrun_web_targets)
