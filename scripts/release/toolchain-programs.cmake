# SPDX-License-Identifier: MIT
# The programs that a toolchain file names, one a line on standard output, for
# scripts/release/make-release to find before it builds: the compilers, the resource compiler and
# the binary tools it sets, and the emulator, which runs the target's probe to write its man page
# (Windows has none), and mmdebstrap where it builds against a sysroot, which
# scripts/release/debian-root makes.
#   cmake -DTOOLCHAIN=FILE -P scripts/release/toolchain-programs.cmake
include("${TOOLCHAIN}")
set(programs)
foreach(variable IN ITEMS CMAKE_C_COMPILER CMAKE_CXX_COMPILER CMAKE_RC_COMPILER CMAKE_OBJCOPY
                          CMAKE_OBJDUMP CMAKE_DLLTOOL)
  if(${variable})
    list(APPEND programs "${${variable}}")
  endif()
endforeach()
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 emulator)
  list(APPEND programs "${emulator}")
endif()
if(CMAKE_SYSROOT)
  list(APPEND programs mmdebstrap)
endif()
list(JOIN programs "\n" programs)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${programs}")
