# SPDX-License-Identifier: MIT
# Static analysis of the project's C++ sources: clang-tidy with the committed .clang-tidy, against
# the build's compile_commands.json, or cppcheck.  Either must find nothing.
#
# TOOL: clang-tidy or cppcheck; PROGRAM: run-clang-tidy or cppcheck; SOURCE: the project;
# BUILD: the build tree.

# The project's C and C++ sources, from git's list of the work tree.  clang-tidy reads each one
# this build compiles; cppcheck reads the C++ ones but those compiled only into the
# wrong-routine libraries of the probe tests.  The consumer projects and GoogleTest's hook for
# MinGW are built apart.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexSourceFiles.cmake")
tolmarex_source_files(files "${SOURCE}")
set(sources)
foreach(file IN LISTS files)
  file(RELATIVE_PATH name "${SOURCE}" "${file}")
  if(NOT name MATCHES "^tests/(mingw-gtest|consumers)/" AND
     (name MATCHES "\\.cpp$" OR (TOOL STREQUAL "clang-tidy" AND name MATCHES "\\.c$")) AND
     NOT (TOOL STREQUAL "cppcheck" AND name MATCHES "^tests/probe/"))
    list(APPEND sources "${name}")
  endif()
endforeach()

if(TOOL STREQUAL "clang-tidy")
  # run-clang-tidy runs it on every file of this build's compile commands that a pattern
  # matches, in parallel: on as many processors as this process may use (nproc reads the
  # affinity), not the machine's count, which may be many more.
  execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(failed OR NOT jobs MATCHES "^[0-9]+$")
    set(jobs 2)
  endif()
  # run-clang-tidy takes the files as patterns over the compile commands' paths: these, whole.
  set(patterns)
  foreach(name IN LISTS sources)
    string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" escaped "${SOURCE}/${name}")
    list(APPEND patterns "^${escaped}$")
  endforeach()
  execute_process(COMMAND "${PROGRAM}" -p "${BUILD}" -quiet -j ${jobs} ${patterns}
                  WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE failed
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  # The sources this build compiles, which are those clang-tidy read.
  file(READ "${BUILD}/compile_commands.json" commands)
  set(count 0)
  foreach(name IN LISTS sources)
    string(FIND "${commands}" "\"file\": \"${SOURCE}/${name}\"" at)
    if(NOT at EQUAL -1)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
else()
  # useStlAlgorithm: a plain loop over four values reads as well as an algorithm.
  # constParameterCallback, constParameter in the benchmark: its loop needs a non-const State.
  execute_process(COMMAND "${PROGRAM}" --std=c++17 -I include --library=googletest
                          --enable=warning,performance,portability,style --inline-suppr
                          --suppress=useStlAlgorithm --suppress=constParameterCallback
                          --suppress=constParameter:bench/routines_bench.cpp
                          --error-exitcode=1 -q ${sources}
                  WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE failed
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  list(LENGTH sources count)
endif()
if(failed OR output MATCHES "(warning|error):")
  message(FATAL_ERROR "${TOOL} found problems:\n${output}\n${errors}")
endif()
message(STATUS "${TOOL}: ${count} files, nothing found")
