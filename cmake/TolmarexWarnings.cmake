# SPDX-License-Identifier: MIT
# Warnings for every target of the project.  CI turns them into errors with
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
function(tolmarex_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()
