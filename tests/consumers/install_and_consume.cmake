# Installs the build into a fresh prefix and uses it as other projects do: a CMake project with
# find_package, a C program built with pkg-config's flags, and the installed probe.
#   BUILD: the build tree; WORK: a scratch folder; SOURCE: this folder; CC, PKG_CONFIG: programs;
#   SANITIZE: the build's -fsanitize list, if any
include("${SOURCE}/consume.cmake")
file(REMOVE_RECURSE "${WORK}")
run_step("install" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix")

consume_with_cmake("${SOURCE}/find_package" "${WORK}/find_package"
                   "-DCMAKE_PREFIX_PATH=${WORK}/prefix")

# pkg-config: the flags of the installed .pc file, as a Makefile would use them.
set(ENV{PKG_CONFIG_PATH} "${WORK}/prefix/lib/pkgconfig")
execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs tolmarex
                OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "pkg-config does not find the installed tolmarex.pc")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run_step("building the pkg-config consumer" "${CC}" ${sanitize_flags} "${SOURCE}/consumer.c"
         ${pc_flags} -o "${WORK}/pkg-config-consumer")
set(ENV{LD_LIBRARY_PATH} "${WORK}/prefix/lib")
run_step("the pkg-config consumer" "${WORK}/pkg-config-consumer")

run_step("the installed probe's --check of the installed library" "${WORK}/prefix/bin/tolmarex-probe"
         --check)
