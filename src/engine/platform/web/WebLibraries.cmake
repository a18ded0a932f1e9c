# The libraries of the browser build, as scripts/web-deps built them from Debian's sources into
# SKYHOP_WEB_DEPS (its prefix folder), under the target names the desktop build finds them by.
# nlohmann-json and CLI11 are headers only: the installed Debian packages' own.
set(SKYHOP_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Libraries built for the browser by scripts/web-deps")
if(NOT EXISTS "${SKYHOP_WEB_DEPS}/stamp")
  message(FATAL_ERROR "no browser libraries in ${SKYHOP_WEB_DEPS}: run scripts/web-deps first")
endif()

function(skyhop_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${SKYHOP_WEB_DEPS}/lib/${name}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SKYHOP_WEB_DEPS}/include;${SKYHOP_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

skyhop_web_library(SQLite::SQLite3 libsqlite3.a)
skyhop_web_library(box2d::box2d libbox2d.a)
skyhop_web_library(SDL2::SDL2 libSDL2.a)
skyhop_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
skyhop_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a)

# Only the two header folders, not the whole of /usr/include, which is the machine's own libc.
set(SKYHOP_WEB_HEADERS "${PROJECT_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${SKYHOP_WEB_HEADERS}")
foreach(folder nlohmann CLI)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: make deps installs it")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${SKYHOP_WEB_HEADERS}/${folder}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SKYHOP_WEB_HEADERS}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SKYHOP_WEB_HEADERS}")

# Exceptions are the game's way of refusing bad input: the browser's own, not emscripten's
# JavaScript emulation (smaller and faster).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/engine/platform/web/LibraryGaps.h")
