# SPDX-License-Identifier: MIT
# 64-bit Arm Linux for the release: Debian's cross compiler, against Debian 11's C library.
include("${CMAKE_CURRENT_LIST_DIR}/linux-aarch64.cmake")
set(TOLMAREX_DEBIAN_ARCH arm64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-11-sysroot.cmake")
