# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and uses it as other projects do: a CMake project with
# find_package, a C program built with pkg-config's flags, the installed probe and the installed
# Python package.
#   BUILD: the build tree; WORK: a scratch folder; SOURCE: this folder; CC, PKG_CONFIG, PYTHON:
#   programs; PYTHON_DIR: the package's folder under the prefix; SANITIZE: the build's
#   -fsanitize list, if any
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

# The installed Python package finds the installed library without being told where.  The molar
# mass of hydrogen it must give is written by scripts/model/write_model_numbers.py from the
# reference; do not edit it by hand.
if(PYTHON AND NOT SANITIZE)
  set(ENV{PYTHONPATH} "${WORK}/prefix/${PYTHON_DIR}")
  unset(ENV{LD_LIBRARY_PATH})
  run_step("the installed Python package" "${PYTHON}" -c
           "import tolmarex; assert tolmarex.Library().mean_molar_mass([0, 0, 1, 0]) == 2.016")
endif()
