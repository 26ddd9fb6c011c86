# SPDX-License-Identifier: MIT
# Checks the built shared object as a packager would: its dynamic symbol table defines exactly the
# routines of the table of routines, and its objects define no other routine for export; its
# SONAME is the versioned name, it needs nothing but libc and libm, it carries its version in a
# package note, and a Release build is stripped with its debug file beside it.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexExportNames.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexRequireMatch.cmake")
read_export_names(expected "${TABLE}")
list(SORT expected)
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

# The version script, written from the table, hides whatever else the sources make visible: a
# routine given an adapter but left out of the table would be built, and silently not exported.
# The objects' global functions of default visibility are the table's routines.
string(REPLACE "|" ";" objects "${OBJECTS}")
set(visible)
foreach(object IN LISTS objects)
  run_tool(object_symbols "${READELF}" -s -W "${object}")
  string(REGEX MATCHALL "FUNC +GLOBAL +DEFAULT +[0-9]+ [A-Za-z_][A-Za-z0-9_]*" rows
         "${object_symbols}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE ".* " "" name "${row}")
    list(APPEND visible "${name}")
  endforeach()
endforeach()
list(SORT visible)
if(NOT visible STREQUAL expected)
  set(unlisted ${visible})
  list(REMOVE_ITEM unlisted ${expected})
  message(FATAL_ERROR "the library's objects define [${visible}] for export; the table of "
                      "routines lists [${expected}]: add [${unlisted}] to interface/routines.inc")
endif()

run_tool(dynamic "${READELF}" -d -W "${LIBRARY}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]" needed_lines "${dynamic}")
foreach(line IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" needed "${line}")
  if(SANITIZED AND needed MATCHES "^lib(asan|ubsan|tsan)\\.so\\.[0-9]+$")
    continue()  # a sanitizer build's own runtime
  endif()
  require_match("${needed}" "^lib(c|m)\\.so\\.[0-9]+$"
                "${LIBRARY} needs ${needed}; only libc and libm are allowed")
endforeach()
require_match("${dynamic}" "\\(SONAME\\)[^\n]*\\[${SONAME}\\]" "SONAME is not ${SONAME}")

# The file names itself and its version in a package note: a note section .note.package that
# holds the JSON text (GNU readelf -n decodes it; LLVM's readelf 14 does not, so the text is
# looked for in the file itself).
run_tool(section_table "${READELF}" -S -W "${LIBRARY}")
require_match("${section_table}" "\\.note\\.package +NOTE "
              "${LIBRARY} has no note section .note.package")
set(note "{\"type\":\"generic\",\"name\":\"tolmarex\",\"version\":\"${VERSION}\"}")
file(STRINGS "${LIBRARY}" texts REGEX "\"name\":\"tolmarex\"")
if(NOT texts STREQUAL note)
  message(FATAL_ERROR "${LIBRARY}'s package note is not ${note}: '${texts}'")
endif()

# In a Release build the file is stripped and names its debug file, which lies beside it.
if(STRIPPED)
  run_tool(sections "${READELF}" -S -W "${LIBRARY}")
  if(sections MATCHES "\\.symtab|\\.debug_")
    message(FATAL_ERROR "${LIBRARY} is not stripped")
  endif()
  require_match("${sections}" "\\.gnu_debuglink" "${LIBRARY} does not name its debug file")
  file(REAL_PATH "${LIBRARY}" file)
  run_tool(debug_sections "${READELF}" -S -W "${file}.debug")
  require_match("${debug_sections}" "\\.debug_info" "${file}.debug holds no debug information")
endif()
# Small: at most SIZE_LIMIT bytes, a few pages of the platform's size.
file(SIZE "${LIBRARY}" size)
if(size GREATER SIZE_LIMIT)
  message(FATAL_ERROR "${LIBRARY} is ${size} bytes, more than ${SIZE_LIMIT}")
endif()
message(STATUS "exports: ${exported}; needs: ${needed_lines}; stripped: ${STRIPPED}; "
               "${size} bytes")
