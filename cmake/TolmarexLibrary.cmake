# SPDX-License-Identifier: MIT
# The library itself: libtolmarex.so.N on ELF platforms, tolmarex.dll on Windows.
include(GNUInstallDirs)

# The library's routines, in the order of their ordinals: the table of routines lists them, and
# everything else takes them from there (TOLMAREX_EXPORTS).  The export definition file, which
# Windows links with, is written from the table and checked against it.
include(TolmarexExportNames)
set(TOLMAREX_ROUTINE_TABLE "${PROJECT_SOURCE_DIR}/interface/routines.inc")
set(TOLMAREX_DEF "${PROJECT_SOURCE_DIR}/interface/tolmarex.def")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${TOLMAREX_ROUTINE_TABLE}")
read_export_names(TOLMAREX_EXPORTS "${TOLMAREX_ROUTINE_TABLE}")
list(LENGTH TOLMAREX_EXPORTS TOLMAREX_EXPORT_COUNT)

# One translation unit: the adapters, which include the inner routines of properties/ and
# kinetics/, so that each adapter and the routine behind it compile together.
set(TOLMAREX_SOURCES "${PROJECT_SOURCE_DIR}/interface/adapters.cpp")

if(MINGW)
  # The import library of pow() alone, from msvcrt.dll: all that tolmarex.dll links against.
  set(TOLMAREX_POW_IMPORT "${PROJECT_BINARY_DIR}/libmsvcrt_pow.a")
  # dlltool names the library's symbols after its output path, which goes into the DLL's debug
  # file: a name without the build tree's path keeps that file the same from any folder.
  add_custom_command(OUTPUT "${TOLMAREX_POW_IMPORT}"
    COMMAND "${CMAKE_DLLTOOL}" --input-def "${PROJECT_SOURCE_DIR}/interface/msvcrt_pow.def"
            --output-lib libmsvcrt_pow.a
    DEPENDS "${PROJECT_SOURCE_DIR}/interface/msvcrt_pow.def"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    VERBATIM)
  add_custom_target(tolmarex_pow_import DEPENDS "${TOLMAREX_POW_IMPORT}")
endif()

# How every build of the library's sources compiles and links.  Results are fixed to the bit:
# every operation rounds on its own (no fused multiply-add), and nothing may reassociate or
# approximate.  No C++ runtime is used, so nothing of it is needed at run time.
function(tolmarex_library_options target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise /GR- /EHs-c-)
  else()
    # Every routine starts a cache line: a call costs a few nanoseconds, and a hot path that
    # straddles two lines measurably adds to it.
    target_compile_options(${target} PRIVATE
      -ffp-contract=off -fno-fast-math -fno-exceptions -fno-rtti -falign-functions=64)
    target_link_options(${target} PRIVATE -static-libgcc)
  endif()
  if(NOT WIN32 AND NOT MSVC)
    # Hardening as distributions build shared libraries: stack canaries, checked libc calls, and
    # the switches recorded in the file so that a check of the built library can read them back.
    target_compile_options(${target} PRIVATE
      -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -frecord-gcc-switches)
    target_link_options(${target} PRIVATE "LINKER:-z,relro,-z,now" "LINKER:-z,noexecstack")
  endif()
  get_target_property(type ${target} TYPE)
  if(MINGW AND type STREQUAL "SHARED_LIBRARY")
    # No C runtime start-up code: its TLS callbacks, pseudo-relocator, atexit table and frame
    # registration would run at every load and for every thread, and allocate.  The entry point
    # returns TRUE and nothing else, and the DLL links against pow() alone, so that anything else
    # the compiler might call is a link error, never a new import or start-up routine.
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/interface/dll_entry.cpp")
    target_link_options(${target} PRIVATE -nostdlib
      "LINKER:--entry=tolmarex_dll_entry"
      "LINKER:--disable-auto-import,--disable-runtime-pseudo-reloc"
      "LINKER:--no-insert-timestamp"
      "LINKER:--dynamicbase,--nxcompat,--high-entropy-va")
    target_link_libraries(${target} PRIVATE "${TOLMAREX_POW_IMPORT}")
    add_dependencies(${target} tolmarex_pow_import)
  endif()
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 17
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINKER_LANGUAGE C)
endfunction()

# Whether the shipped files are stripped, with their debug information kept beside them in
# <file>.debug: in a Release build with the GNU tools.  The install rules and the checks of the
# built files take it from here.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT MSVC)
  set(TOLMAREX_STRIPPED ON)
else()
  set(TOLMAREX_STRIPPED OFF)
endif()

# tolmarex_strip_steps(TARGET OUTPUT): where the shipped files are stripped, compiles TARGET with
# debug information and puts in OUTPUT the post-build steps that keep it in <file>.debug and strip
# the file.
function(tolmarex_strip_steps target output)
  set(file "$<TARGET_FILE:${target}>")
  set(steps)
  if(TOLMAREX_STRIPPED)
    target_compile_options(${target} PRIVATE -g)
    list(APPEND steps
      COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "${file}" "${file}.debug"
      COMMAND "${CMAKE_OBJCOPY}" --strip-all --keep-section=.GCC.command.line
              "--add-gnu-debuglink=${file}.debug" "${file}")
  endif()
  set(${output} "${steps}" PARENT_SCOPE)
endfunction()

# The library as it ships.  A Release build is compiled with debug information, which does not
# change the code, and after the link the file is stripped and the information kept beside it in
# <file>.debug, which the stripped file names (.gnu_debuglink) for debuggers and symbolisers to
# find; the recorded compiler switches stay in it.  The tests run on the stripped file.  On Windows the resource section is then made
# read-only.
function(tolmarex_ship target)
  set(file "$<TARGET_FILE:${target}>")
  tolmarex_strip_steps(${target} steps)
  if(MINGW)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
    list(APPEND steps COMMAND "${Python3_EXECUTABLE}"
                              "${PROJECT_SOURCE_DIR}/cmake/pe_read_only_resources.py" "${file}")
  endif()
  if(steps)
    add_custom_command(TARGET ${target} POST_BUILD ${steps} VERBATIM)
  endif()
endfunction()

add_library(tolmarex SHARED ${TOLMAREX_SOURCES})
add_library(tolmarex::tolmarex ALIAS tolmarex)

target_include_directories(tolmarex PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

set_target_properties(tolmarex PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
tolmarex_warnings(tolmarex)

tolmarex_library_options(tolmarex)
tolmarex_ship(tolmarex)

if(WIN32)
  # tolmarex.dll: the export table comes from the definition file (the table's names at their
  # ordinals), and a version resource tells Explorer and installers what the file is.
  configure_file(interface/tolmarex.rc.in "${PROJECT_BINARY_DIR}/tolmarex.rc" @ONLY)
  if(MINGW)
    # windres marks the resource section writable, and objcopy cannot take that flag off a
    # section named .rsrc.  Nothing writes the resources, so they go in as a read-only .rsrc$01,
    # which the linker merges into .rsrc: the DLL has no writable section but the import table.
    set(resource "${PROJECT_BINARY_DIR}/tolmarex_resource.o")
    add_custom_command(OUTPUT "${resource}"
      COMMAND "${CMAKE_RC_COMPILER}" -O coff "${PROJECT_BINARY_DIR}/tolmarex.rc" "${resource}"
      COMMAND "${CMAKE_OBJCOPY}"
              "--rename-section=.rsrc=.rsrc$01,contents,alloc,load,readonly,data" "${resource}"
      DEPENDS "${PROJECT_BINARY_DIR}/tolmarex.rc"
      VERBATIM)
    target_sources(tolmarex PRIVATE interface/tolmarex.def "${resource}")
  else()
    enable_language(RC)
    target_sources(tolmarex PRIVATE interface/tolmarex.def "${PROJECT_BINARY_DIR}/tolmarex.rc")
  endif()
  set_target_properties(tolmarex PROPERTIES PREFIX "" IMPORT_PREFIX "")
  # The MSVC import library, for hosts that Visual Studio links: made from the definition file
  # by LLVM's dlltool, where it is at hand.
  find_program(TOLMAREX_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool)
  if(TOLMAREX_LLVM_DLLTOOL)
    set(TOLMAREX_MSVC_IMPORT_LIBRARY "${PROJECT_BINARY_DIR}/tolmarex.lib")
    add_custom_command(OUTPUT "${TOLMAREX_MSVC_IMPORT_LIBRARY}"
      COMMAND "${TOLMAREX_LLVM_DLLTOOL}" -m i386:x86-64
              -d "${PROJECT_SOURCE_DIR}/interface/tolmarex.def" -l "${TOLMAREX_MSVC_IMPORT_LIBRARY}"
      DEPENDS "${PROJECT_SOURCE_DIR}/interface/tolmarex.def"
      VERBATIM)
    add_custom_target(tolmarex_msvc_import_library ALL DEPENDS "${TOLMAREX_MSVC_IMPORT_LIBRARY}")
  else()
    message(STATUS "no llvm-dlltool: the MSVC import library tolmarex.lib is not made")
  endif()
  # The definition file goes beside the DLL, for MSVC users who make their own import library.
  add_custom_command(TARGET tolmarex POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            "${PROJECT_SOURCE_DIR}/interface/tolmarex.def" "$<TARGET_FILE_DIR:tolmarex>")
else()
  # The library's whole dynamic symbol table: the routines of the table, unversioned, and nothing
  # else.
  list(JOIN TOLMAREX_EXPORTS ";\n    " globals)
  set(TOLMAREX_VERSION_SCRIPT "${PROJECT_BINARY_DIR}/tolmarex.map")
  file(CONFIGURE OUTPUT "${TOLMAREX_VERSION_SCRIPT}"
       CONTENT "/* Written from interface/routines.inc. */\n{\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
  # The script's path goes to the linker as one argument of its own: LINKER: would split it at any
  # comma, and the source tree may lie at any path.  A routine of the table that has no adapter
  # is a link error (--no-undefined-version), not a name the linker quietly leaves out.
  target_link_options(tolmarex PRIVATE
    "SHELL:-Xlinker \"--version-script=${TOLMAREX_VERSION_SCRIPT}\""
    "LINKER:--no-undefined-version"
    "LINKER:--as-needed"
    "LINKER:-z,defs")
  set_property(TARGET tolmarex APPEND PROPERTY LINK_DEPENDS "${TOLMAREX_VERSION_SCRIPT}")
  find_library(TOLMAREX_LIBM m)
  if(TOLMAREX_LIBM)
    target_link_libraries(tolmarex PRIVATE ${TOLMAREX_LIBM})
  endif()
  # Linked against libc though it calls nothing there, as distributions require of a shared
  # library: --as-needed would otherwise leave it out.
  target_link_libraries(tolmarex PRIVATE "-Wl,--push-state,--no-as-needed" c "-Wl,--pop-state")
endif()
