# SPDX-License-Identifier: MIT
# Each cross toolchain file configured where its compilers are not installed: a PATH that holds
# none of them.  The configure must stop, naming the Debian package to install.
#   TOOLCHAINS: the project's toolchain folder; WORK: a folder of its own, emptied first;
#   GENERATOR and MAKE: the generator and build program of this build, which the empty PATH
#   would hide
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty-path" "${WORK}/project")
file(WRITE "${WORK}/project/CMakeLists.txt"
     "cmake_minimum_required(VERSION 3.25)\nproject(p C CXX)\n")
foreach(entry IN ITEMS "windows-x64|g++-mingw-w64-x86-64" "linux-aarch64|g++-aarch64-linux-gnu")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 target)
  list(GET entry 1 package)
  string(REPLACE "+" "\\+" pattern "${package}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${WORK}/empty-path"
                          "${CMAKE_COMMAND}" -S "${WORK}/project" -B "${WORK}/${target}"
                          -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE}"
                          "--toolchain" "${TOOLCHAINS}/${target}.cmake"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(NOT failed OR NOT output MATCHES "install Debian's package ${pattern}, ")
    message(FATAL_ERROR "${target} without its compilers should name ${package}, and said: "
                        "${output}")
  endif()
  message(STATUS "${target} without its compilers names ${package}")
endforeach()
