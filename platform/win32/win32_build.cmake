# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build: `cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# -DMORVANT_DATA_DIR=build/dist`. The game, the launcher and setup compile as they stand;
# the Win32 backend replaces SDL. The data files are made by native tools at build time,
# so they come ready-made from a native build's game directory.
set(MORVANT_DATA_DIR "" CACHE PATH "A native build's game directory (build/dist) holding the data files")
if(NOT MORVANT_DATA_DIR OR NOT EXISTS "${MORVANT_DATA_DIR}/MORVANT.TBL")
  message(FATAL_ERROR "The Windows build needs -DMORVANT_DATA_DIR=<native build>/dist with the data files")
endif()

# No DLL beside the programs: the C and C++ runtimes and the threads library linked in.
add_link_options(-static)
# Unicode Win32 calls; no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

# nlohmann/json is header-only: Debian's headers serve, through a directory of their own
# so that no other host header comes along.
set(host_includes ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_includes})
if(NOT EXISTS ${host_includes}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${host_includes}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${host_includes})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)

# GoogleTest from the sources Debian ships (libgtest-dev), built with the cross compiler
# (its own CMake names the targets GTest::gtest_main and GTest::gmock).
set(MORVANT_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${MORVANT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
enable_testing()

# dist/ is the Windows game's folder: the native build's data files beside the programs.
set(MORVANT_DIST ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${MORVANT_DIST})
set(MORVANT_DATA_NAMES MORVANT.TBL MORVANT.MIS MORVANT.DAT MORVANT.PS1 MORVANT.PS2 MORVANT.PS3
    MORVANT.FSD MORVANT.HDR CTVOICE.DRV PCVOICE.DRV GEVOICE.DRV)
set(data_copies "")
foreach(name ${MORVANT_DATA_NAMES})
  add_custom_command(OUTPUT ${MORVANT_DIST}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MORVANT_DATA_DIR}/${name} ${MORVANT_DIST}/${name}
    DEPENDS ${MORVANT_DATA_DIR}/${name})
  list(APPEND data_copies ${MORVANT_DIST}/${name})
endforeach()
add_custom_target(morvant_win_data ALL DEPENDS ${data_copies})
add_subdirectory(platform)
add_subdirectory(game)
add_subdirectory(launcher)
add_subdirectory(setup)
add_subdirectory(tests/runner)
add_subdirectory(tests/windows)

# What a player downloads: morvant-VERSION-win64.zip (`cpack -G ZIP`), one folder holding
# the four programs, the data files, the fresh installation's settings and README.TXT.
configure_file(${PROJECT_SOURCE_DIR}/platform/win32/README.TXT.in ${CMAKE_BINARY_DIR}/README.TXT
               @ONLY NEWLINE_STYLE CRLF)
install(TARGETS morvant_launcher_program morvant_installer_program morvant_ovl morvant_setup_program
        RUNTIME DESTINATION .)
list(TRANSFORM MORVANT_DATA_NAMES PREPEND ${MORVANT_DIST}/ OUTPUT_VARIABLE data_paths)
install(FILES ${data_paths} ${MORVANT_DIST}/MORVANT.INI ${CMAKE_BINARY_DIR}/README.TXT DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME morvant)
set(CPACK_PACKAGE_FILE_NAME morvant-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package-out)
set(CPACK_STRIP_FILES ON)
include(CPack)
