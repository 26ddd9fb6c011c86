# SPDX-License-Identifier: MIT
# Runs the Octave test of the MEX gateway: on the reference bits with the library that
# TOLMAREX_LIBRARY names, then once more without it, the library beside the MEX file.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/beside")
execute_process(COMMAND "${PYTHON}" "${REFERENCE}" --bits OUTPUT_FILE "${WORK}/reference-bits.txt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "reference_values.py --bits failed")
endif()
get_filename_component(mex_dir "${MEX}" DIRECTORY)

set(ENV{TOLMAREX_LIBRARY} "${LIBRARY}")
execute_process(COMMAND "${OCTAVE}" --no-gui --norc --no-history --eval
                "addpath('${mex_dir}'); addpath('${TESTS}'); test_tolmarex('${WORK}/reference-bits.txt', '${VERSION}')"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the Octave test failed")
endif()

unset(ENV{TOLMAREX_LIBRARY})
get_filename_component(name "${LIBRARY}" NAME)
file(COPY "${MEX}" "${HELP}" DESTINATION "${WORK}/beside")
file(COPY_FILE "${LIBRARY}" "${WORK}/beside/${name}")
execute_process(COMMAND "${OCTAVE}" --no-gui --norc --no-history --eval
                "addpath('${WORK}/beside'); assert(tolmarex('molar_mass', [0 0 1 0]) == 2.016)"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the MEX gateway does not find the library beside it")
endif()
