# SPDX-License-Identifier: MIT
# Runs one command and checks both its exit status and its output:
#   cmake -DEMULATOR=a|b -DEXIT=N [-DMATCH=regex] [-DLINES=file] [-DOUTPUT=file]
#         [-DEXPECTED=file] -P expect.cmake -- program args...
# MATCH is matched against the whole output.  LINES names a file of regular expressions, one a
# line, each of which must match a whole line of the output, in any order.  With EXPECTED,
# standard output must also be that file's text, byte for byte, but for its first line, a note of
# what wrote the file.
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
if(NOT MATCH STREQUAL "")
  require_match("${text}" "${MATCH}" "the output does not match")
endif()
if(LINES)
  file(STRINGS "${LINES}" patterns)
  string(REGEX MATCHALL "[^\n]+" printed_lines "${text}")
  foreach(pattern IN LISTS patterns)
    set(found OFF)
    foreach(line IN LISTS printed_lines)
      if(line MATCHES "^${pattern}$")
        set(found ON)
        break()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "no line of the output matches: ${pattern}\n  found:\n${text}")
    endif()
  endforeach()
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  string(REGEX REPLACE "^#[^\n]*\n" "" expected "${expected}")
  string(REPLACE "\r\n" "\n" printed "${out}")
  if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "standard output is not the text of ${EXPECTED}")
  endif()
endif()
