# SPDX-License-Identifier: MIT
# command_after_separator(OUTPUT): the arguments of this cmake -P run after its "--", a program
# and its arguments, as a list.  Shared by the probe tests' scripts.
function(command_after_separator output)
  set(command)
  set(seen_separator FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(seen_separator)
      list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
      set(seen_separator TRUE)
    endif()
  endforeach()
  set(${output} "${command}" PARENT_SCOPE)
endfunction()
