# SPDX-License-Identifier: MIT
# Linux x86-64 for the release: the system's compiler, against Debian 11's C library.  No system
# name is set: the target is still this machine, and its programs run here as they are.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

set(TOLMAREX_TRIPLE x86_64-linux-gnu)
set(TOLMAREX_DEBIAN_ARCH amd64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-11-sysroot.cmake")
