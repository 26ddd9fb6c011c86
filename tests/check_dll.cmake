# SPDX-License-Identifier: MIT
# Checks tolmarex.dll as a Windows user would with dumpbin: its module name, an export table of
# exactly the routines of the table of routines at their ordinals, pow() from msvcrt.dll as
# its only import, no TLS directory, no writable section but the import table, an entry point
# that only returns TRUE, a size under SIZE_LIMIT bytes, a stripped file in a Release build with its debug
# file beside it, and a version resource of the project's version.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexExportNames.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexRequireMatch.cmake")
read_export_names(expected "${TABLE}")
run_tool(dump "${OBJDUMP}" -p "${LIBRARY}")

require_match("${dump}" "\nName[ \t]+[0-9a-fA-F]+ tolmarex\\.dll\n"
              "the export directory does not name the module tolmarex.dll")
require_match("${dump}" "\nOrdinal Base[ \t]+1\n" "ordinals do not start at 1")

# Every address in the export table, named or not: exactly one for each routine.
string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" addresses "${dump}")
list(LENGTH addresses count)
list(LENGTH expected wanted_count)
if(NOT count EQUAL wanted_count)
  message(FATAL_ERROR "the export address table has ${count} entries, expected ${wanted_count}")
endif()

# [Ordinal/Name Pointer] Table lines: "[index] name", the ordinal being the base, 1, plus index.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)+)"
       table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_@?]+" entries "${CMAKE_MATCH_1}")
set(exported)
set(index 0)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "\\[ *([0-9]+)\\] (.*)" "\\1;\\2" pair "${entry}")
  list(GET pair 0 ordinal)
  list(GET pair 1 name)
  list(GET expected ${index} wanted)
  if(NOT name STREQUAL wanted OR NOT ordinal EQUAL index)
    math(EXPR ordinal "${ordinal} + 1")
    math(EXPR wanted_ordinal "${index} + 1")
    message(FATAL_ERROR "export @${ordinal} ${name}; expected @${wanted_ordinal} ${wanted}")
  endif()
  list(APPEND exported "${name}")
  math(EXPR index "${index} + 1")
endforeach()
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports are [${exported}], expected [${expected}]")
endif()

# The import table is exactly pow() from msvcrt.dll: each "DLL Name:" line with the members
# listed under it ("hint name"), up to the blank line that ends its block.
string(REGEX MATCHALL "DLL Name: [^\n]+\n[^\n]*Member-Name[^\n]*\n([ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[^\n]+\n)*"
       blocks "${dump}")
set(imports)
foreach(block IN LISTS blocks)
  string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${block}")
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  string(REGEX MATCHALL "\n[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[^\n]+" members "${block}")
  foreach(member IN LISTS members)
    string(REGEX REPLACE ".*[ \t]([^ \t]+)$" "\\1" name "${member}")
    list(APPEND imports "${dll}:${name}")
  endforeach()
endforeach()
if(NOT imports STREQUAL "msvcrt.dll:pow")
  message(FATAL_ERROR "tolmarex.dll imports [${imports}]; it must import msvcrt.dll's pow and nothing else")
endif()

# No TLS directory: no TLS callbacks run when a host starts or ends a thread.
require_match("${dump}" "\nEntry 9 0+ 0+ Thread Storage Directory"
              "tolmarex.dll has a TLS directory")

# No writable section but the import table, which the loader fills in with pow()'s address.
writable_sections(writable "${OBJDUMP}" "${LIBRARY}")
if(NOT writable STREQUAL ".idata")
  message(FATAL_ERROR "tolmarex.dll's writable sections are [${writable}]; only .idata may be")
endif()

# The entry point returns TRUE and calls nothing: its code up to the first ret sets eax to 1.
string(REGEX MATCH "\nAddressOfEntryPoint[ \t]+([0-9a-fA-F]+)" _ "${dump}")
set(entry "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nImageBase[ \t]+([0-9a-fA-F]+)" _ "${dump}")
math(EXPR start "0x${CMAKE_MATCH_1} + 0x${entry}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR stop "${start} + 32" OUTPUT_FORMAT HEXADECIMAL)
run_tool(code "${OBJDUMP}" -d --no-show-raw-insn --start-address=${start} --stop-address=${stop}
         "${LIBRARY}")
string(REGEX MATCHALL "\n +[0-9a-f]+:\t[^\n]+" instructions "${code}")
set(body)
foreach(instruction IN LISTS instructions)
  string(REGEX REPLACE "^\n +[0-9a-f]+:\t *" "" instruction "${instruction}")
  string(REGEX REPLACE "[ \t]+" " " instruction "${instruction}")
  list(APPEND body "${instruction}")
  if(instruction MATCHES "^ret")
    break()
  endif()
endforeach()
if(NOT body STREQUAL "mov $0x1,%eax;ret")
  message(FATAL_ERROR "the entry point is not 'mov $0x1,%eax; ret' but: ${body}")
endif()

# Small, and in a Release build stripped, its debug information in tolmarex.dll.debug beside it.
file(SIZE "${LIBRARY}" size)
if(NOT size LESS SIZE_LIMIT)
  message(FATAL_ERROR "tolmarex.dll is ${size} bytes; it must stay under ${SIZE_LIMIT}")
endif()
if(STRIPPED)
  run_tool(sections "${OBJDUMP}" -h -w "${LIBRARY}")
  run_tool(symbols "${OBJDUMP}" -t "${LIBRARY}")
  require_match("${symbols}" "no symbols" "tolmarex.dll is not stripped: it has a symbol table")
  if(sections MATCHES "\\.debug_")
    message(FATAL_ERROR "tolmarex.dll is not stripped: it has debug sections:\n${sections}")
  endif()
  require_match("${sections}" "\\.gnu_debuglink" "tolmarex.dll does not name its debug file")
  run_tool(debug_sections "${OBJDUMP}" -h "${LIBRARY}.debug")
  require_match("${debug_sections}" "\\.debug_info"
                "${LIBRARY}.debug holds no debug information")
endif()

# The version resource: the strings Explorer shows under Details, in UTF-16.
# Searched as text between the separators: the binary strings around them may hold brackets,
# which would make list commands group elements.
file(STRINGS "${LIBRARY}" resource ENCODING UTF-16LE)
foreach(wanted IN ITEMS "OriginalFilename" "tolmarex.dll" "ProductName" "FileVersion" "${VERSION}"
                        "LegalCopyright" "Copyright (c) 2026 the tolmarex authors. MIT License.")
  string(FIND ";${resource};" ";${wanted};" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the version resource lacks '${wanted}'")
  endif()
endforeach()
message(STATUS "exports: ${exported}; imports: ${imports}; no TLS directory; writable: "
               "${writable}; entry point: ${body}; ${size} bytes; version ${VERSION}")
