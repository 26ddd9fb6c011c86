# SPDX-License-Identifier: MIT
# The probe's man page, made from its --help by help2man, with the exit statuses as a section of
# their own, and compressed as Debian's policy asks.
#   cmake -DHELP2MAN=help2man -DGZIP=gzip -DPROGRAM=folder/tolmarex-probe -DVERSION=1.0.0
#         -DOUTPUT=tolmarex-probe.1 -P TolmarexManPage.cmake
include("${CMAKE_CURRENT_LIST_DIR}/TolmarexRequireMatch.cmake")
get_filename_component(folder "${PROGRAM}" DIRECTORY)
get_filename_component(name "${PROGRAM}" NAME)
# help2man runs the program through the shell: by a name without the tree's path, which may hold
# spaces.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=1797897600
          "${HELP2MAN}" --no-info --no-discard-stderr
          "--name=check and show what a tolmarex library computes"
          "--version-string=${VERSION}" -o "${OUTPUT}" "./${name}"
  WORKING_DIRECTORY "${folder}"
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${OUTPUT}" page)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" fixed "${page}")
if(fixed STREQUAL page)
  message(FATAL_ERROR "the probe's --help has no 'Exit status:' paragraph: help2man wrote no "
                      "'.SS \"Exit status:\"' in ${OUTPUT}")
endif()
require_match("${fixed}" "\\.SH EXAMPLES" "the probe's --help has no 'Examples:' paragraph")
file(WRITE "${OUTPUT}" "${fixed}")
execute_process(COMMAND "${GZIP}" -9 -n -f "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
