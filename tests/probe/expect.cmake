# SPDX-License-Identifier: MIT
# Runs one command and checks both its exit status and its output:
#   cmake -DEMULATOR=a|b -DEXIT=N -DMATCH=regex [-DOUTPUT=file] [-DEXPECTED=file]
#         -P expect.cmake -- program args...
# With EXPECTED, standard output must also be that file's text, byte for byte, but for its first
# line, a note of what wrote the file.
# EMULATOR, "|"-separated, runs a program built for another platform.
include("${CMAKE_CURRENT_LIST_DIR}/command_line.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/TolmarexRequireMatch.cmake")
command_after_separator(command)
if(EMULATOR)
  string(REPLACE "|" ";" emulator "${EMULATOR}")
  list(PREPEND command ${emulator})
endif()

if(OUTPUT)
  # Standard output into a file, such as /dev/full; only standard error is matched then.
  execute_process(COMMAND ${command} OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  set(out "")
else()
  execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
endif()
string(REPLACE "\r\n" "\n" text "${out}${err}")
message("${text}")
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}")
endif()
require_match("${text}" "${MATCH}" "the output does not match")
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  string(REGEX REPLACE "^#[^\n]*\n" "" expected "${expected}")
  string(REPLACE "\r\n" "\n" printed "${out}")
  if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "standard output is not the text of ${EXPECTED}")
  endif()
endif()
