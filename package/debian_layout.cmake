# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged package before it is packed: Debian keeps the programs of
# games in /usr/games, where every player's PATH has them. The command finds the rest
# relative to itself, and games/ lies as deep as bin/.
file(GLOB_RECURSE commands "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/morvant")
foreach(command ${commands})
  get_filename_component(usr ${command} DIRECTORY)
  get_filename_component(usr ${usr} DIRECTORY)
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${command} ${usr}/games/morvant)
  file(GLOB left ${usr}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${usr}/bin)
  endif()
endforeach()
if(NOT commands)
  message(FATAL_ERROR "no bin/morvant in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
