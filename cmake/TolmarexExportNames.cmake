# SPDX-License-Identifier: MIT
# read_export_names(OUTPUT DEF): the names of the export definition file DEF, in the order of their
# ordinals, which must run 1, 2, 3, ... as listed.  The definition file is the one list of the
# library's routines: the ELF version script is written from it, and the checks of the built
# library and of the bindings read the names from there and nowhere else.
function(read_export_names output def)
  file(STRINGS "${def}" lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+@[0-9]+")
  set(names)
  set(expected_ordinal 1)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]+([A-Za-z0-9_]+)[ \t]+@([0-9]+).*" "\\1;\\2" entry "${line}")
    list(GET entry 0 name)
    list(GET entry 1 ordinal)
    if(NOT ordinal EQUAL expected_ordinal)
      message(FATAL_ERROR "${def}: ${name} has ordinal ${ordinal}, expected ${expected_ordinal}")
    endif()
    list(APPEND names "${name}")
    math(EXPR expected_ordinal "${expected_ordinal} + 1")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${def} names no exports")
  endif()
  set(${output} "${names}" PARENT_SCOPE)
endfunction()
