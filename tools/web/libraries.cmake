# The browser build's libraries: the emscripten builds in the prefix that build-deps.sh makes,
# under the target names the native build gets from pkg-config and CMake's own packages.
set(TEETER_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
  "Prefix of the libraries built for the browser by tools/web/build-deps.sh")
if(NOT EXISTS ${TEETER_WEB_DEPS}/.complete)
  message(FATAL_ERROR "No browser libraries in ${TEETER_WEB_DEPS}: run tools/web/build-deps.sh first")
endif()

# Each library is linked by its file: -lSDL2_mixer and the like make emcc reach for the ports
# it would download.
function(teeter_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${TEETER_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TEETER_WEB_DEPS}/include;${TEETER_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

teeter_web_library(PkgConfig::SDL SDL2_image SDL2_ttf SDL2_mixer SDL2 freetype png16 z)
teeter_web_library(PkgConfig::SQLITE sqlite3)
teeter_web_library(box2d::box2d box2d)
teeter_web_library(nlohmann_json::nlohmann_json)
# CLI11 is headers only: the Debian package's, copied apart so that the browser build does not
# see the rest of the machine's headers.
find_path(TEETER_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${TEETER_CLI11_INCLUDE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11/include)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/cli11/include)
# One thread in the browser: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# The game reads its files from the paths they are preloaded at (see page.cmake).
set(TEETER_ASSET_DIR /assets)
set(TEETER_RESOURCE_DIR /resources)

# Exceptions carry the game's failures to its guards, so they are on at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
