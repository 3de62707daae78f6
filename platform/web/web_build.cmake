# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: `emcmake cmake -S . -B build-web -DMORVANT_DATA_DIR=build/dist`.
# The game, the launcher and setup compile as they stand; the web backend replaces SDL,
# and the page is laid out in build-web/site: index.html, morvant.js, morvant.wasm and
# morvant.data (the game's data files, put into the page's game directory at load).
#
# The data files are made by native tools (they run at build time), so they are taken
# ready-made from a native build's game directory.
set(MORVANT_DATA_DIR "" CACHE PATH "A native build's game directory (build/dist) holding the data files")
if(NOT MORVANT_DATA_DIR OR NOT EXISTS "${MORVANT_DATA_DIR}/MORVANT.TBL")
  message(FATAL_ERROR "The web build needs -DMORVANT_DATA_DIR=<native build>/dist with the data files")
endif()

# What emcc needs from the environment, for every later build too: Debian's acorn
# (node-acorn) for its JavaScript optimizer, which a Node.js from elsewhere (NodeSource's)
# does not look for in Debian's module directory; and the cache of system libraries the
# build was configured with (scripts/play_web.sh chooses one of our own when Debian's
# cannot serve).
set(emcc_environment "")
if(EXISTS /usr/share/nodejs/acorn)
  list(APPEND emcc_environment NODE_PATH=/usr/share/nodejs)
endif()
if(DEFINED ENV{EM_CACHE})
  set(MORVANT_EM_CACHE "$ENV{EM_CACHE}" CACHE PATH "emcc's cache of system libraries")
endif()
if(MORVANT_EM_CACHE)
  list(APPEND emcc_environment EM_CACHE=${MORVANT_EM_CACHE} EM_FROZEN_CACHE=)
endif()
if(emcc_environment)
  list(JOIN emcc_environment " " emcc_environment)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "env ${emcc_environment}")
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env ${emcc_environment}")
endif()

# nlohmann/json is header-only: its Debian headers serve the browser build too, through
# a directory of their own so that no other host header comes along.
set(web_includes ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_includes})
if(NOT EXISTS ${web_includes}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${web_includes}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${web_includes})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)

# The programs end and leave by exceptions (ProgramExit, QuitRequested).
add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/web/libcxx_compat.h -fexceptions)
add_link_options(-fexceptions)

add_subdirectory(platform)
# The host's overlay, pause clock, controller's meaning and MORVANT.DSK, shared with the
# desktop's window. The
# sharp scaler stays out (the page scales on its canvases, and has no threads), and so do
# the screenshot's file and the window's place (the page has a download and no window).
set(window_dir ${PROJECT_SOURCE_DIR}/platform/window)
add_library(morvant_platform_window STATIC ${window_dir}/controller_map.cpp ${window_dir}/desktop_options.cpp
            ${window_dir}/desktop_options_store.cpp ${window_dir}/host_overlay.cpp
            ${window_dir}/picture_fit.cpp)
target_link_libraries(morvant_platform_window PUBLIC morvant_platform)
add_subdirectory(game)
add_subdirectory(launcher)
add_subdirectory(setup)

set(web_dir ${PROJECT_SOURCE_DIR}/platform/web)
set(site ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${site})

# Every file of the game directory but the programs and the settings: a first visit gets
# its settings from setup, as the first ./play does.
set(data_names MORVANT.TBL MORVANT.MIS MORVANT.DAT MORVANT.PS1 MORVANT.PS2 MORVANT.PS3
               MORVANT.FSD MORVANT.HDR CTVOICE.DRV PCVOICE.DRV GEVOICE.DRV)
set(preload "")
set(data_files "")
foreach(name ${data_names})
  list(APPEND preload "SHELL:--preload-file ${MORVANT_DATA_DIR}/${name}@/game/${name}")
  list(APPEND data_files ${MORVANT_DATA_DIR}/${name})
endforeach()

file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
# The page's own scripts (screen, sound, files, test hook) go into morvant.js ahead of
# the program.
file(GLOB page_js CONFIGURE_DEPENDS ${web_dir}/page_*.js)
set(page_scripts "")
foreach(script ${page_js})
  list(APPEND page_scripts "SHELL:--pre-js ${script}")
endforeach()
add_executable(morvant_web ${web_sources})
target_link_libraries(morvant_web PRIVATE morvant_chain morvant_platform_window)
morvant_forbid_sdl(morvant_web)
set_target_properties(morvant_web PROPERTIES OUTPUT_NAME morvant SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${site})
target_compile_options(morvant_web PRIVATE -O2)
target_link_options(morvant_web PRIVATE
  -O2
  -sENVIRONMENT=web
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]
  -lidbfs.js
  ${page_scripts}
  ${preload})
set_property(TARGET morvant_web APPEND PROPERTY LINK_DEPENDS ${page_js} ${data_files})

add_custom_command(TARGET morvant_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${site}/index.html
  COMMENT "The page: index.html beside morvant.js, morvant.wasm and morvant.data")
