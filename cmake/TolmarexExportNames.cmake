# SPDX-License-Identifier: MIT
# read_export_names(OUTPUT TABLE): the exported names of the table of routines TABLE
# (interface/routines.inc), in the order of their ordinals, which must run 1, 2, 3, ... as listed.
# The table is the one list of the library's routines: the ELF version script is written from it,
# and the checks of the built library read the names from there and nowhere else.
function(read_export_names output table)
  file(STRINGS "${table}" lines REGEX "^TOLMAREX_ROUTINE\\(")
  set(names)
  set(expected_ordinal 1)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^TOLMAREX_ROUTINE\\(([0-9]+), [A-Za-z]+, ([A-Za-z_][A-Za-z0-9_]*), ")
      message(FATAL_ERROR "${table}: cannot read the entry '${line}'")
    endif()
    set(ordinal "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(NOT ordinal EQUAL expected_ordinal)
      message(FATAL_ERROR "${table}: ${name} has ordinal ${ordinal}, expected ${expected_ordinal}")
    endif()
    list(APPEND names "${name}")
    math(EXPR expected_ordinal "${expected_ordinal} + 1")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${table} names no routines")
  endif()
  set(${output} "${names}" PARENT_SCOPE)
endfunction()
