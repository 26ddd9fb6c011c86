# SPDX-License-Identifier: MIT
# Checks, from the file as manylinux's checks do, the oldest glibc that a built file loads on: the
# newest GLIBC_ version it needs must be no newer than BASELINE.  Other libraries' versions (the
# C++ runtime's) are refused.
#   FILE: the library or program; READELF: the tool; BASELINE: the newest GLIBC_ version allowed
include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
run_tool(versions "${READELF}" -V -W "${FILE}")
string(REGEX MATCH "Version needs section.*" needs "${versions}")
string(REGEX MATCHALL "Name: [A-Za-z_]+[0-9.]+" names "${needs}")
set(newest "")
foreach(entry IN LISTS names)
  string(REGEX REPLACE "^Name: " "" name "${entry}")
  if(NOT name MATCHES "^GLIBC_([0-9.]+)$")
    message(FATAL_ERROR "${FILE} needs ${name}: only glibc's versioned symbols are allowed")
  endif()
  set(version "${CMAKE_MATCH_1}")
  if(version VERSION_GREATER BASELINE)
    message(FATAL_ERROR "${FILE} needs GLIBC_${version}, newer than GLIBC_${BASELINE}")
  endif()
  if(newest STREQUAL "" OR version VERSION_GREATER newest)
    set(newest "${version}")
  endif()
endforeach()
get_filename_component(name "${FILE}" NAME)
message(STATUS "symbol versions: ${name} needs glibc ${newest} or newer (allowed: ${BASELINE})")
