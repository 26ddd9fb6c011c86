# SPDX-License-Identifier: MIT
# Builds the MSVC-ABI host: consumer.c compiled by clang for the MSVC target, without a C runtime,
# and linked by lld-link against an MSVC import library of tolmarex.dll and MinGW's kernel32
# import library.  The test suite and scripts/release/check-release both build it so.
#   cmake -DCLANG=clang -DLLD_LINK=lld-link -DKERNEL32=libkernel32.a -DINCLUDE=folder
#         -DIMPORT_LIBRARY=tolmarex.lib -DOUTPUT=consumer.exe -P build.cmake
foreach(variable IN ITEMS CLANG LLD_LINK KERNEL32 INCLUDE IMPORT_LIBRARY OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build.cmake needs -D${variable}=")
  endif()
endforeach()
set(object "${OUTPUT}.obj")
execute_process(
  COMMAND "${CLANG}" --target=x86_64-pc-windows-msvc -ffreestanding -O2 "-I${INCLUDE}" -c
          "${CMAKE_CURRENT_LIST_DIR}/consumer.c" -o "${object}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND "${LLD_LINK}" /nologo /entry:entry /subsystem:console /nodefaultlib "${object}"
          "${IMPORT_LIBRARY}" "${KERNEL32}" "/out:${OUTPUT}"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${object}")
