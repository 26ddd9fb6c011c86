# Checks tolmarex.dll as a Windows user would with dumpbin: its module name, an export table of
# exactly the routines of the export definition file at its ordinals, imports from KERNEL32.dll
# and the C runtime only, pow() among them, and a version resource of the project's version.
include("${CMAKE_CURRENT_LIST_DIR}/export_names.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
read_export_names(expected "${DEF}")
run_tool(dump "${OBJDUMP}" -p "${LIBRARY}")

if(NOT dump MATCHES "\nName[ \t]+[0-9a-fA-F]+ tolmarex\\.dll\n")
  message(FATAL_ERROR "the export directory does not name the module tolmarex.dll")
endif()
if(NOT dump MATCHES "\nOrdinal Base[ \t]+1\n")
  message(FATAL_ERROR "ordinals do not start at 1")
endif()

# Every address in the export table, named or not: exactly six.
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

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
    message(FATAL_ERROR "tolmarex.dll imports ${dll}; only KERNEL32.dll and the C runtime are allowed")
  endif()
endforeach()

# pow() must come from the C runtime DLL, listed in its import block, not from a static copy.
if(NOT dump MATCHES "DLL Name: msvcrt\\.dll\n[^D]*[ \t][0-9]+[ \t]+pow\n")
  message(FATAL_ERROR "pow is not imported from msvcrt.dll")
endif()
# The version resource: the strings Explorer shows under Details, in UTF-16.
# Searched as text between the separators: the binary strings around them may hold brackets,
# which would make list commands group elements.
file(STRINGS "${LIBRARY}" resource ENCODING UTF-16LE)
foreach(wanted IN ITEMS "OriginalFilename" "tolmarex.dll" "ProductName" "FileVersion" "${VERSION}")
  string(FIND ";${resource};" ";${wanted};" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the version resource lacks '${wanted}'")
  endif()
endforeach()
message(STATUS "exports: ${exported}; imports: ${imports}; version ${VERSION}")
