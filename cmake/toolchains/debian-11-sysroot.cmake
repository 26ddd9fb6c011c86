# SPDX-License-Identifier: MIT
# The part of the release's Linux toolchains that makes their programs run on old systems: they
# compile and link against the C library of Debian 11, unpacked into the build tree by
# `scripts/release/debian-root --sysroot` (scripts/release/make-release does so itself).  A
# toolchain sets TOLMAREX_TRIPLE and TOLMAREX_DEBIAN_ARCH before it includes this file.
set(CMAKE_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/sysroot-debian-11-${TOLMAREX_DEBIAN_ARCH}")
cmake_path(NORMAL_PATH CMAKE_SYSROOT)
if(NOT CMAKE_SCRIPT_MODE_FILE AND NOT EXISTS "${CMAKE_SYSROOT}/.tolmarex-debian-root")
  message(FATAL_ERROR "The release's sysroot ${CMAKE_SYSROOT} is missing: "
                      "scripts/release/make-release makes it, or scripts/release/debian-root "
                      "--sysroot ${TOLMAREX_DEBIAN_ARCH} ${CMAKE_SYSROOT}")
endif()
# The probe links the C++ runtime in, and what it needs of a newer glibc (probe/CMakeLists.txt).
set(TOLMAREX_PORTABLE_PROGRAMS ON)

# GCC looks for the start files and libraries beside its own installation before the sysroot's,
# and finds the system's newer ones there: the sysroot's folders come first.  Quoted, for a tree
# whose path holds a space.
set(libraries "${CMAKE_SYSROOT}/usr/lib/${TOLMAREX_TRIPLE}")
set(flags "\"-B${libraries}/\" \"-L${libraries}\" \"-L${CMAKE_SYSROOT}/lib/${TOLMAREX_TRIPLE}\"")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${flags}")
# CMake reads the linker's own folders from the compiler's output, and cannot where the tree's
# path holds a space: named here, the sysroot's stay implicit, and a library found in them (libm)
# is linked by name, with no run path.
list(APPEND CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES "${libraries}"
            "${CMAKE_SYSROOT}/lib/${TOLMAREX_TRIPLE}")

# A cross compiler searches the headers of its own C library (/usr/TRIPLE/include, Debian's newer
# glibc for that target) before the sysroot's, and would compile against another glibc than it
# links against: it searches the folders it would otherwise, in their order, less that one.  (A
# toolchain that names no compiler, the system's own, searches the sysroot's headers alone.)
foreach(language IN ITEMS C CXX)
  if(NOT CMAKE_${language}_COMPILER)
    continue()
  endif()
  set(source_language c)
  if(language STREQUAL "CXX")
    set(source_language c++)
  endif()
  execute_process(COMMAND "${CMAKE_${language}_COMPILER}" "--sysroot=${CMAKE_SYSROOT}" -E -v
                          -x ${source_language} -
                  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE searched)
  string(REGEX MATCH "<[.][.][.]> search starts here:\n(.*)\nEnd of search list" searched
         "${searched}")
  string(REPLACE "\n" ";" folders "${CMAKE_MATCH_1}")
  set(flags "-nostdinc")
  set(dropped OFF)
  foreach(folder IN LISTS folders)
    string(STRIP "${folder}" folder)
    cmake_path(NORMAL_PATH folder)
    if(folder STREQUAL "/usr/${TOLMAREX_TRIPLE}/include")
      set(dropped ON)
    else()
      string(APPEND flags " \"-isystem${folder}\"")
    endif()
  endforeach()
  if(dropped)
    set(CMAKE_${language}_FLAGS_INIT "${flags}")
  endif()
endforeach()
unset(dropped)
unset(source_language)
unset(folders)
unset(searched)
unset(flags)
unset(libraries)
