# SPDX-License-Identifier: MIT
# The sysroot that a toolchain file builds against, for scripts/release/make-release to make
# before it builds: its Debian architecture and its folder, one a line on standard output, or
# nothing if the toolchain has none.
#   cmake -DTOOLCHAIN=FILE -P scripts/release/toolchain-sysroot.cmake
include("${TOOLCHAIN}")
if(CMAKE_SYSROOT)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${TOLMAREX_DEBIAN_ARCH}\n${CMAKE_SYSROOT}")
endif()
