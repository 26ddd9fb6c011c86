# SPDX-License-Identifier: MIT
# Runs the probe and compares the SHA-256 of its standard output with DIGEST: the same bytes on
# every platform whose pow() is glibc's.
#   cmake -DEMULATOR=a|b -DPROBE=file -DDIGEST=hex -P output_digest.cmake -- args...
include("${CMAKE_CURRENT_LIST_DIR}/command_line.cmake")
command_after_separator(arguments)
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${PROBE}" ${arguments} OUTPUT_VARIABLE out
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe exited with ${status}")
endif()
string(SHA256 digest "${out}")
if(NOT digest STREQUAL DIGEST)
  message(FATAL_ERROR "the output's SHA-256 is ${digest}, not ${DIGEST}")
endif()
message(STATUS "output: ${digest}")
