# SPDX-License-Identifier: MIT
# 64-bit Arm Linux with Debian's cross compiler; programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TOLMAREX_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TOLMAREX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TOLMAREX_TRIPLE}-g++)
include("${CMAKE_CURRENT_LIST_DIR}/../TolmarexToolchainCompilers.cmake")
tolmarex_require_compilers(g++-aarch64-linux-gnu ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})

set(CMAKE_FIND_ROOT_PATH /usr/${TOLMAREX_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${TOLMAREX_TRIPLE})
