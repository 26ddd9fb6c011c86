# SPDX-License-Identifier: MIT
# Writes the reference bits and runs the C# test on them, in each way that a host may lay out the
# files.  The program's last argument is how its arrays must go there: "loop", through
# tolmarex_arrays at the routines' addresses, or "one-by-one".  The viscosity is compared to the
# bit: the table went through glibc's pow().
execute_process(COMMAND "${PYTHON}" "${REFERENCE}" --bits OUTPUT_FILE "${WORK}/reference-bits.txt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "reference_values.py --bits failed")
endif()

# run_test(WHAT PATH PROGRAM): the test program, with the loader's path as it stands.
function(run_test what path program)
  execute_process(COMMAND "${MONO}" "${program}" "${WORK}/reference-bits.txt" 0 "${CASES}" ${path}
                          ${LEAST_SHARE}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the C# test failed ${what}")
  endif()
endfunction()

# On the loader's path, libtolmarex.so.1 alone, as the runtime package installs it (no
# libtolmarex.so of the -dev package, and no tolmarex_arrays, which the Debian packages lack):
# one call per point.  Then with tolmarex_arrays of another version, and of the first, whose
# loops must not be called; then with the real one, through its loop.
set(runtime "${WORK}/runtime-only")
file(REMOVE_RECURSE "${runtime}")
file(MAKE_DIRECTORY "${runtime}")
file(COPY_FILE "${LIBRARY}" "${runtime}/libtolmarex.so.1")
set(ENV{LD_LIBRARY_PATH} "${runtime}")
run_test("with libtolmarex.so.1 alone" one-by-one "${PROGRAM}")
file(COPY_FILE "${ARRAYS_OLDER}" "${runtime}/libtolmarex_arrays.so.1")
run_test("with tolmarex_arrays of an older version" one-by-one "${PROGRAM}")
file(COPY_FILE "${ARRAYS_UNVERSIONED}" "${runtime}/libtolmarex_arrays.so.1")
run_test("with tolmarex_arrays of the first version" one-by-one "${PROGRAM}")
file(COPY_FILE "${ARRAYS}" "${runtime}/libtolmarex_arrays.so.1")
run_test("with libtolmarex.so.1 and tolmarex_arrays" loop "${PROGRAM}")
# The count of threads from the environment, and a value of it that is refused.
set(ENV{TOLMAREX_NUM_THREADS} 1)
run_test("with TOLMAREX_NUM_THREADS=1" loop "${PROGRAM}")
set(ENV{TOLMAREX_NUM_THREADS} refused)
run_test("with TOLMAREX_NUM_THREADS=refused" loop "${PROGRAM}")
unset(ENV{TOLMAREX_NUM_THREADS})

# Everything beside the program, where Mono finds it first, by its full path, and nothing on the
# loader's path: the loop, on the library that P/Invoke loaded.
set(beside "${WORK}/beside")
file(REMOVE_RECURSE "${beside}")
file(MAKE_DIRECTORY "${beside}")
get_filename_component(build "${PROGRAM}" DIRECTORY)
foreach(file IN ITEMS "${PROGRAM}" "${build}/Tolmarex.dll" "${build}/Tolmarex.dll.config")
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${beside}/${name}")
endforeach()
file(COPY_FILE "${LIBRARY}" "${beside}/libtolmarex.so.1")
file(COPY_FILE "${ARRAYS}" "${beside}/libtolmarex_arrays.so.1")
unset(ENV{LD_LIBRARY_PATH})
run_test("with everything beside it" loop "${beside}/TolmarexTest.exe")

# The same, with another libtolmarex.so.1, one of a wrong viscosity, on the loader's path: the
# arrays still come from the one beside the program, with the same bits as a single point.
if(DEFINED OTHER_LIBRARY)
  set(other "${WORK}/other-library")
  file(REMOVE_RECURSE "${other}")
  file(MAKE_DIRECTORY "${other}")
  file(COPY_FILE "${OTHER_LIBRARY}" "${other}/libtolmarex.so.1")
  set(ENV{LD_LIBRARY_PATH} "${other}")
  run_test("with another libtolmarex.so.1 on the loader's path" loop "${beside}/TolmarexTest.exe")
else()
  message(STATUS "no run with another libtolmarex.so.1: the probe's tests, which build it, are off")
endif()
