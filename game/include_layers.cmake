# SPDX-License-Identifier: GPL-3.0-or-later
# Which folder of the game may include which: each folder builds on the ones listed for
# it, never on a folder above it. Run by the build (a stamp that every game source and
# header feeds), so an include that breaks the order stops the build with the file and
# the rule it broke.
#
#   cmake -DGAME_DIR=<game folder> [-DSTAMP=<file to touch>] -P include_layers.cmake

# Any folder may include these: the Game every routine takes, the exit codes, and the
# shared state with the layout's fixed numbers (all of them data, none of them code that
# could call back up).
set(anywhere game.h exit_codes.h layout/state.h layout/layout_roles.h)

# The folders, lowest first, and what each may include besides itself and the above.
set(layers devices input help services layout operations shell)
set(may_devices)
set(may_input devices)
set(may_help devices)
set(may_services devices help)
set(may_layout devices services)
set(may_operations devices input help services layout)
set(may_shell devices input help services layout operations)

function(allowed folder target result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT target MATCHES "/")
    set(${result} TRUE PARENT_SCOPE)  # the game's own top-level headers
    return()
  endif()
  list(FIND anywhere "${target}" shared)
  if(shared GREATER -1 OR target MATCHES "^${folder}/")
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(below IN LISTS may_${folder})
    if(target MATCHES "^${below}/")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(faults)
foreach(folder IN LISTS layers)
  file(GLOB_RECURSE sources "${GAME_DIR}/${folder}/*.h" "${GAME_DIR}/${folder}/*.cpp"
       "${GAME_DIR}/${folder}/*.in")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*\"game/([^\"]+)\".*" "\\1" target "${line}")
      allowed(${folder} "${target}" ok)
      if(NOT ok)
        file(RELATIVE_PATH shown "${GAME_DIR}/.." "${source}")
        string(REPLACE ";" ", " may "${may_${folder}}")
        list(APPEND faults "${shown} includes game/${target}: ${folder}/ may include only "
                           "its own folder, the game's shared headers and: ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "An include breaks the order of the game's folders "
                      "(see game/README.md):\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
