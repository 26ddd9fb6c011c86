# SPDX-License-Identifier: MIT
# Checks the hardening of the built library as a distribution's checker would.
#
#   ELF:  full RELRO (a GNU_RELRO segment and immediate binding), a stack that is not executable,
#         no text relocations, stack protection among the recorded compiler switches, and no libc
#         call with a checked variant imported unchecked;
#   PE:   ASLR with high entropy and DEP in the DLL's characteristics.
#
# In both, the library's own objects hold no writable data: every table is read-only, so nothing
# of the library can change between calls or threads.
#
# LIBRARY: the built library; OBJECTS: its object files (| separated); OBJDUMP, READELF: tools;
# SANITIZED: the sanitizers of the build, if any.
string(REPLACE "|" ";" objects "${OBJECTS}")

include("${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexRequireMatch.cmake")

# objdump -h lists each section as "idx name size vma lma offset align" and then its flags.
# A version resource compiled by CMake's RC language (tolmarex.rc.res) is left out: windres marks
# its section writable, though it is metadata that only Windows' resource functions read.  The
# MinGW build makes it read-only itself, and the check of the whole DLL holds it to that.
list(FILTER objects EXCLUDE REGEX "\\.res$")
# A sanitizer build adds the instrumentation's own bookkeeping to every object.
if(SANITIZED)
  set(objects)
endif()
foreach(object IN LISTS objects)
  writable_sections(writable "${OBJDUMP}" "${object}")
  if(writable)
    get_filename_component(file "${object}" NAME)
    message(FATAL_ERROR "${file} has writable data: sections ${writable}")
  endif()
endforeach()

if(LIBRARY MATCHES "\\.dll$")
  run_tool(headers "${OBJDUMP}" -p "${LIBRARY}")
  foreach(flag IN ITEMS HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
    require_match("${headers}" "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${flag}\n"
                  "${LIBRARY} lacks ${flag} in its DllCharacteristics")
  endforeach()
  message(STATUS "DllCharacteristics: HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; no writable data")
  return()
endif()

run_tool(segments "${READELF}" -l -W "${LIBRARY}")
require_match("${segments}" "\n +GNU_RELRO " "${LIBRARY} has no GNU_RELRO segment")
require_match("${segments}" "\n +GNU_STACK [^\n]* RW  "
              "${LIBRARY} asks for an executable stack (or none is marked)")

run_tool(dynamic "${READELF}" -d -W "${LIBRARY}")
require_match("${dynamic}" "\\(BIND_NOW\\)|\\(FLAGS\\)[^\n]*BIND_NOW|\\(FLAGS_1\\)[^\n]* NOW"
              "${LIBRARY} is not bound immediately: RELRO is only partial")
if(dynamic MATCHES "\\(TEXTREL\\)|TEXTREL")
  message(FATAL_ERROR "${LIBRARY} has text relocations")
endif()

run_tool(switches "${READELF}" -p .GCC.command.line "${LIBRARY}")
require_match("${switches}" "-fstack-protector-strong"
              "${LIBRARY} was not compiled with -fstack-protector-strong")

# _FORTIFY_SOURCE swaps libc's buffer and string calls for checked _chk variants.  The library
# makes none of them today; if one comes in, it must be the checked one.
run_tool(imports "${READELF}" --dyn-syms -W "${LIBRARY}")
string(REGEX MATCHALL " UND ([A-Za-z_0-9]+)" undefined "${imports}")
set(unchecked memcpy memmove memset strcpy strncpy strcat strncat sprintf snprintf vsprintf
              vsnprintf printf fprintf gets fgets read pread realpath)
foreach(entry IN LISTS undefined)
  string(REGEX REPLACE " UND " "" symbol "${entry}")
  list(FIND unchecked "${symbol}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} calls ${symbol} unchecked: _FORTIFY_SOURCE is not in effect")
  endif()
endforeach()
message(STATUS "full RELRO, non-executable stack, -fstack-protector-strong, no unchecked libc "
               "calls, no writable data")
