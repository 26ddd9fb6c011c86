# SPDX-License-Identifier: MIT
# tolmarex_require_compilers(PACKAGE PROGRAM...), for a toolchain file: stops, naming the Debian
# package PACKAGE that holds them, where a PROGRAM is not on the PATH.  CMake itself would stop
# later, with "is not a full path and was not found in the PATH" and no word of what to install.
# It does nothing in script mode, where scripts/toolchain-programs.cmake reads the toolchain file
# only to list its programs, for scripts/release to name those that are missing.
function(tolmarex_require_compilers package)
  if(CMAKE_SCRIPT_MODE_FILE)
    return()
  endif()
  foreach(program IN LISTS ARGN)
    unset(found)
    # Where CMake looks for a compiler given by name: the PATH alone.
    find_program(found NAMES "${program}" NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
    if(NOT found)
      message(FATAL_ERROR "${program} is not on the PATH: install Debian's package ${package}, "
                          "which holds it (apt-get install ${package})")
    endif()
  endforeach()
endfunction()
