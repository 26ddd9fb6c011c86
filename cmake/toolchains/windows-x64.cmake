# SPDX-License-Identifier: MIT
# 64-bit Windows with Debian's MinGW-w64, win32 thread model: nothing links libwinpthread-1.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TOLMAREX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLMAREX_MINGW}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TOLMAREX_MINGW}-g++-win32)
set(CMAKE_RC_COMPILER ${TOLMAREX_MINGW}-windres)
set(CMAKE_OBJDUMP ${TOLMAREX_MINGW}-objdump)
set(CMAKE_OBJCOPY ${TOLMAREX_MINGW}-objcopy)
set(CMAKE_DLLTOOL ${TOLMAREX_MINGW}-dlltool)
include("${CMAKE_CURRENT_LIST_DIR}/../TolmarexToolchainCompilers.cmake")
tolmarex_require_compilers(g++-mingw-w64-x86-64 ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})

# Only what each program links itself: the compiler driver's own list for the programs, and for
# tolmarex.dll nothing but pow() (cmake/TolmarexLibrary.cmake).  CMake's default would name ten
# system libraries on every link line.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLMAREX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine; the project wraps it with its own settings (cmake/TolmarexWine).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
