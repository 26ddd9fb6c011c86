# SPDX-License-Identifier: MIT
# Writes the reference bits and runs the C# test on them.  The loader's path holds the built
# library as libtolmarex.so.1, the one file of the runtime package, and then also the loop over
# many points as libtolmarex_arrays.so.1, so that the test shows the binding finds them without
# the -dev package's libtolmarex.so.  The viscosity is compared to
# the bit: the table went through glibc's pow().
execute_process(COMMAND "${PYTHON}" "${REFERENCE}" --bits OUTPUT_FILE "${WORK}/reference-bits.txt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "reference_values.py --bits failed")
endif()
# First with libtolmarex.so.1 alone, the runtime package's one file: everything but the array
# overloads.  Then with tolmarex_arrays beside it, everything.
set(runtime "${WORK}/runtime-only")
file(REMOVE_RECURSE "${runtime}")
file(MAKE_DIRECTORY "${runtime}")
file(COPY_FILE "${LIBRARY}" "${runtime}/libtolmarex.so.1")
set(ENV{LD_LIBRARY_PATH} "${runtime}")
execute_process(COMMAND "${MONO}" "${PROGRAM}" "${WORK}/reference-bits.txt" 0 "${CASES}"
                        runtime-only
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the C# test failed with libtolmarex.so.1 alone")
endif()
file(COPY_FILE "${ARRAYS}" "${runtime}/libtolmarex_arrays.so.1")
execute_process(COMMAND "${MONO}" "${PROGRAM}" "${WORK}/reference-bits.txt" 0 "${CASES}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the C# test failed")
endif()
