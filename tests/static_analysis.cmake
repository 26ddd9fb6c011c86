# SPDX-License-Identifier: MIT
# Static analysis of the project's C++ sources: clang-tidy with the committed .clang-tidy, against
# the build's compile_commands.json, or cppcheck.  Either must find nothing.
#
# TOOL: clang-tidy or cppcheck; PROGRAM: run-clang-tidy or cppcheck; SOURCE: the project;
# BUILD: the build tree.

# The files cppcheck reads; clang-tidy takes what the compile commands list.
file(GLOB_RECURSE sources RELATIVE "${SOURCE}"
  "${SOURCE}/interface/*.cpp" "${SOURCE}/properties/*.cpp" "${SOURCE}/kinetics/*.cpp"
  "${SOURCE}/host/*.cpp" "${SOURCE}/probe/*.cpp" "${SOURCE}/tests/*.cpp" "${SOURCE}/bench/*.cpp")
# Compiled only for another target, or only into the wrong-routine libraries of the probe tests.
list(FILTER sources EXCLUDE REGEX "^tests/(mingw-gtest|consumers|probe)/")

if(TOOL STREQUAL "clang-tidy")
  # run-clang-tidy runs it on every file of this build's compile commands that the pattern
  # matches, in parallel: on as many processors as this process may use (nproc reads the
  # affinity), not the machine's count, which may be many more.
  execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(failed OR NOT jobs MATCHES "^[0-9]+$")
    set(jobs 2)
  endif()
  execute_process(COMMAND "${PROGRAM}" -p "${BUILD}" -quiet -j ${jobs}
                          "^${SOURCE}/(interface|properties|kinetics|host|probe|tests|bench)/"
                  WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE failed
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(READ "${BUILD}/compile_commands.json" commands)
  string(REGEX MATCHALL
    "\"file\": \"${SOURCE}/(interface|properties|kinetics|host|probe|tests|bench)/[^\"]+\""
    analysed "${commands}")
  list(REMOVE_DUPLICATES analysed)
  list(LENGTH analysed count)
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
