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
