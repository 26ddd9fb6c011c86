# The library itself: libtolmarex.so.N on ELF platforms, tolmarex.dll on Windows.
include(GNUInstallDirs)

# One translation unit: the adapters, which include the inner routines of properties/ and
# kinetics/, so that each adapter and the routine behind it compile together.
set(TOLMAREX_SOURCES "${PROJECT_SOURCE_DIR}/interface/adapters.cpp")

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
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 17
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINKER_LANGUAGE C)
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

if(WIN32)
  # tolmarex.dll: the export table comes from the definition file (six names, ordinals 1 to 6),
  # and a version resource tells Explorer and installers what the file is.
  enable_language(RC)
  configure_file(interface/tolmarex.rc.in "${PROJECT_BINARY_DIR}/tolmarex.rc" @ONLY)
  target_sources(tolmarex PRIVATE interface/tolmarex.def "${PROJECT_BINARY_DIR}/tolmarex.rc")
  set_target_properties(tolmarex PROPERTIES PREFIX "" IMPORT_PREFIX "")
  # The definition file goes beside the DLL, for MSVC users who make their own import library.
  add_custom_command(TARGET tolmarex POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            "${PROJECT_SOURCE_DIR}/interface/tolmarex.def" "$<TARGET_FILE_DIR:tolmarex>")
  if(MINGW)
    target_link_options(tolmarex PRIVATE
      "LINKER:--no-insert-timestamp"
      "LINKER:--dynamicbase,--nxcompat,--high-entropy-va")
  endif()
else()
  set(TOLMAREX_VERSION_SCRIPT "${PROJECT_SOURCE_DIR}/interface/tolmarex.map")
  target_link_options(tolmarex PRIVATE
    "LINKER:--version-script=${TOLMAREX_VERSION_SCRIPT}"
    "LINKER:--as-needed"
    "LINKER:-z,defs")
  set_property(TARGET tolmarex APPEND PROPERTY LINK_DEPENDS "${TOLMAREX_VERSION_SCRIPT}")
  find_library(TOLMAREX_LIBM m)
  if(TOLMAREX_LIBM)
    target_link_libraries(tolmarex PRIVATE ${TOLMAREX_LIBM})
  endif()
endif()
