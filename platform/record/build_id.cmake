# SPDX-License-Identifier: GPL-3.0-or-later
# Writes build_id.h with the source revision (git describe), touching it only when the
# revision changed, so that a build with nothing new compiles nothing.
execute_process(COMMAND git describe --always --dirty WORKING_DIRECTORY ${SOURCE}
                OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR id STREQUAL "")
  set(id unknown)
endif()
set(text "#define MORVANT_BUILD_ID \"${id}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
