# Checks the built shared object as a packager would: its dynamic symbol table defines exactly the
# six routines, its SONAME is the versioned name, and it needs nothing but libc and libm.
set(expected KR47ZD_PUAVMOLW KR47ZD_PUGCTC KR47ZD_PUGCTHT KR47ZD_PUGENTHM KR47ZD_PUGHCAPMCV
             KR47ZD_PUGVISC)

include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
run_tool(symbols "${NM}" -D --defined-only --format=posix "${LIBRARY}")
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " .*" "" name "${line}")
  list(APPEND exported "${name}")
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports are [${exported}], expected [${expected}]")
endif()

run_tool(dynamic "${READELF}" -d -W "${LIBRARY}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]" needed_lines "${dynamic}")
foreach(line IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" needed "${line}")
  if(SANITIZED AND needed MATCHES "^lib(asan|ubsan|tsan)\\.so\\.[0-9]+$")
    continue()  # a sanitizer build's own runtime
  endif()
  if(NOT needed MATCHES "^lib(c|m)\\.so\\.[0-9]+$")
    message(FATAL_ERROR "${LIBRARY} needs ${needed}; only libc and libm are allowed")
  endif()
endforeach()
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[${SONAME}\\]")
  message(FATAL_ERROR "SONAME is not ${SONAME}:\n${dynamic}")
endif()
message(STATUS "exports: ${exported}; needs: ${needed_lines}")
