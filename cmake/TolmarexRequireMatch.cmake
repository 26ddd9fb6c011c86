# SPDX-License-Identifier: MIT
# require_match(TEXT REGEX FAILURE): ends the script with FAILURE unless TEXT matches REGEX, and
# says then what was expected, a match of REGEX, and what was found, TEXT itself.  The checks that
# read a tool's output or a file use it for each thing that output must show.
function(require_match text regex failure)
  if(NOT text MATCHES "${regex}")
    # The pattern as it would be written, its line ends and tabs as escapes, on one line.
    string(REPLACE "\n" "\\n" expected "${regex}")
    string(REPLACE "\t" "\\t" expected "${expected}")
    if(text STREQUAL "")
      set(found "nothing")
    else()
      set(found "\n${text}")
    endif()
    message(FATAL_ERROR "${failure}\n  expected: a match of ${expected}\n  found: ${found}")
  endif()
endfunction()
