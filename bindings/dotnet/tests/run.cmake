# SPDX-License-Identifier: MIT
# Writes the reference bits and runs the C# test on them, with the built library on the loader's
# path as "tolmarex".  The viscosity is compared to the bit: the table went through glibc's pow().
execute_process(COMMAND "${PYTHON}" "${REFERENCE}" --bits OUTPUT_FILE "${WORK}/reference-bits.txt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "reference_values.py --bits failed")
endif()
set(ENV{LD_LIBRARY_PATH} "${LIBRARY_DIR}")
execute_process(COMMAND "${MONO}" "${PROGRAM}" "${WORK}/reference-bits.txt" 0
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the C# test failed")
endif()
