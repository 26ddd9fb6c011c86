# SPDX-License-Identifier: MIT
# run_tool(OUTPUT COMMAND...): runs a binary tool on the built library and puts what it printed in
# OUTPUT; any failure of the tool ends the check with its message.  Shared by the check scripts.
function(run_tool output)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "${ARGN} failed: ${err}")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# writable_sections(OUTPUT OBJDUMP FILE): the sections of FILE that are loaded, hold bytes and
# may be written, as objdump -h lists them ("idx name size vma lma offset align", then flags).
function(writable_sections output objdump file)
  run_tool(sections "${objdump}" -h -w "${file}")
  string(REGEX MATCHALL "\n +[0-9]+ [^\n]+" rows "${sections}")
  set(writable)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n +[0-9]+ +([^ ]+) +([0-9a-f]+) .*" "\\1;\\2" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 size)
    if(row MATCHES "ALLOC" AND NOT row MATCHES "READONLY|CODE" AND NOT size MATCHES "^0+$")
      list(APPEND writable "${name}")
    endif()
  endforeach()
  set(${output} "${writable}" PARENT_SCOPE)
endfunction()
