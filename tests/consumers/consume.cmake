# SPDX-License-Identifier: MIT
# What the consumer tests share.  A sanitized library needs an instrumented program to load it,
# so the consumers are built with the same -fsanitize list.
set(sanitize_flags "")
if(SANITIZE)
  set(sanitize_flags "-fsanitize=${SANITIZE}")
endif()

# run_step(WHAT COMMAND...): runs COMMAND; fails the test, naming WHAT, if it fails.
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${what} failed")
  endif()
endfunction()

# consume_with_cmake(PROJECT BINARY ARGS...): configures, builds and runs the consumer PROJECT.
function(consume_with_cmake project binary)
  run_step("configuring ${project}" "${CMAKE_COMMAND}" -S "${project}" -B "${binary}"
           -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=${sanitize_flags}"
           "-DCMAKE_CXX_FLAGS=${sanitize_flags}" "-DCMAKE_EXE_LINKER_FLAGS=${sanitize_flags}"
           "-DCMAKE_SHARED_LINKER_FLAGS=${sanitize_flags}" ${ARGN})
  run_step("building ${project}" "${CMAKE_COMMAND}" --build "${binary}")
  run_step("the consumer of ${project}" "${binary}/consumer")
endfunction()
