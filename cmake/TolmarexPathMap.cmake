# SPDX-License-Identifier: MIT
# Built files that do not depend on the folder they were built in.  Every compiled file records
# the source tree as /usr/src/tolmarex, and a build tree outside it as /usr/src/tolmarex-build:
# in its debug information, its __FILE__ strings and wherever else the compiler writes a path.
# The stripped library then has the same bytes, Build ID and debug-link checksum from any
# folder, and a debugger finds the sources again with gdb's `set substitute-path`.
set(TOLMAREX_SOURCE_PREFIX "/usr/src/tolmarex")
set(TOLMAREX_BUILD_PREFIX "/usr/src/tolmarex-build")
if(NOT MSVC)
  set(maps "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=${TOLMAREX_SOURCE_PREFIX}")
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_tree_inside)
  if(NOT build_tree_inside)
    # Listed last, so that GCC takes it before the source tree's where both match.
    list(APPEND maps "-ffile-prefix-map=${PROJECT_BINARY_DIR}=${TOLMAREX_BUILD_PREFIX}")
  endif()
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX,Fortran>:${maps}>")
  set(TOLMAREX_PATH_MAP_OPTIONS "${maps}")
endif()
unset(maps)
