# SPDX-License-Identifier: MIT
# The list of files that the source checks read, on a small git work tree made here: a tracked
# file, new files that must be checked, an ignored one, and two CMake build trees configured into
# folders of the tree (cmake-build-debug/, as IDEs make it, and b/), whose CMake files are no
# source.  Then the licence check on the same tree names the new file without a licence, and
# nothing of the build trees.
#   WORK: a folder of its own, emptied first; CHECK: tests/check_licence_headers.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexSourceFiles.cmake")
file(REMOVE_RECURSE "${WORK}")
set(licensed "// SPDX-License-Identifier: MIT\n")
set(unlicensed "int generated;\n")
foreach(entry IN ITEMS
        "tracked.c|licensed" "new.c|unlicensed" "sub/new.h|licensed" "ignored.c|unlicensed"
        "cmake-build-debug/CMakeCache.txt|unlicensed"
        "cmake-build-debug/CMakeFiles/3.25.1/CompilerIdC/CMakeCCompilerId.c|unlicensed"
        "b/CMakeCache.txt|unlicensed" "b/deep/generated.h|unlicensed")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 text)
  file(WRITE "${WORK}/${name}" "${${text}}")
endforeach()
file(WRITE "${WORK}/.gitignore" "# SPDX-License-Identifier: MIT\n/ignored.c\n")

find_program(TOLMAREX_GIT git REQUIRED)
foreach(command IN ITEMS "init;-q" "add;tracked.c")
  execute_process(COMMAND "${TOLMAREX_GIT}" -C "${WORK}" ${command} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "git ${command} failed in ${WORK}")
  endif()
endforeach()

tolmarex_source_files(files "${WORK}")
list(TRANSFORM files REPLACE "^${WORK}/" "")
list(SORT files)
set(expected .gitignore new.c sub/new.h tracked.c)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the source files are '${files}', expected '${expected}'")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${WORK} -P "${CHECK}"
                RESULT_VARIABLE failed ERROR_VARIABLE errors OUTPUT_QUIET)
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(NOT failed OR NOT errors MATCHES "at their start: new\\.c( |$)")
  message(FATAL_ERROR "the licence check should name new.c alone, and said: ${errors}")
endif()
message(STATUS "source files: the tracked and the new ones, none of the build trees'")
