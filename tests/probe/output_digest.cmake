# Runs the probe and compares the SHA-256 of its standard output with DIGEST: the same bytes on
# every platform whose pow() is glibc's.
#   cmake -DEMULATOR=a|b -DPROBE=file -DDIGEST=hex -P output_digest.cmake -- args...
set(arguments)
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_separator)
    list(APPEND arguments "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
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
