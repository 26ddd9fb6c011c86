# SPDX-License-Identifier: MIT
# Writes the reference bits and runs the C# test on them.  The loader's path holds the built
# library as libtolmarex.so.1, the one file of the runtime package, and the loop over many points
# as libtolmarex_arrays.so.1, so that the test shows the binding finds them without the -dev
# package's libtolmarex.so.  The viscosity is compared to
# the bit: the table went through glibc's pow().
execute_process(COMMAND "${PYTHON}" "${REFERENCE}" --bits OUTPUT_FILE "${WORK}/reference-bits.txt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "reference_values.py --bits failed")
endif()
set(runtime "${WORK}/runtime-only")
file(REMOVE_RECURSE "${runtime}")
file(MAKE_DIRECTORY "${runtime}")
file(COPY_FILE "${LIBRARY}" "${runtime}/libtolmarex.so.1")
file(COPY_FILE "${ARRAYS}" "${runtime}/libtolmarex_arrays.so.1")
set(ENV{LD_LIBRARY_PATH} "${runtime}")
execute_process(COMMAND "${MONO}" "${PROGRAM}" "${WORK}/reference-bits.txt" 0 "${CASES}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the C# test failed")
endif()
