# SPDX-License-Identifier: MIT
# Every source file of the project starts with its licence, as a one-line SPDX identifier (after
# a #! line): C, C++, C#, Python, CMake, shell, Fortran, MATLAB, and the linker's and resource
# compiler's inputs.  MATLAB's help file tolmarex.m carries it after its help text.
#   SOURCE: the project
set(patterns
  "*.c" "*.h" "*.cpp" "*.cs" "*.py" "*.cmake" "CMakeLists.txt" "*.in" "*.def" "*.map" "*.f90"
  "*.m" "*.toml")
set(globs)
foreach(folder IN ITEMS include interface properties kinetics host reference probe scripts tests
                        bench cmake examples python bindings .ci)
  foreach(pattern IN LISTS patterns)
    list(APPEND globs "${SOURCE}/${folder}/${pattern}")
  endforeach()
endforeach()
file(GLOB_RECURSE files ${globs})
list(APPEND files "${SOURCE}/CMakeLists.txt" "${SOURCE}/.ci/run" "${SOURCE}/scripts/test-all"
                  "${SOURCE}/scripts/main-job" "${SOURCE}/scripts/benchmark-report"
                  "${SOURCE}/scripts/release" "${SOURCE}/scripts/check-release")
list(FILTER files EXCLUDE REGEX "/(build|__pycache__)/")
set(missing)
foreach(file IN LISTS files)
  if(file MATCHES "/tolmarex\\.m$")
    file(STRINGS "${file}" lines)
  else()
    file(STRINGS "${file}" lines LIMIT_COUNT 2)
  endif()
  if(NOT lines MATCHES "SPDX-License-Identifier: MIT")
    file(RELATIVE_PATH name "${SOURCE}" "${file}")
    list(APPEND missing "${name}")
  endif()
endforeach()
list(LENGTH files count)
if(missing)
  message(FATAL_ERROR "these files lack 'SPDX-License-Identifier: MIT' at their start: ${missing}")
endif()
message(STATUS "licence headers: all ${count} source files")
