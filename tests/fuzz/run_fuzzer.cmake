# SPDX-License-Identifier: MIT
# A bounded fuzzing run: SECONDS of libFuzzer from the committed seeds, into a working corpus in
# the build tree (the seeds are never written).  Prints one line with the run's figures; any
# crash, leak or failed check fails the run and leaves its input in WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE "${WORK}/fuzzer.log" "${output}")

string(REGEX MATCH "stat::number_of_executed_units: ([0-9]+)" _ "${output}")
set(executions "${CMAKE_MATCH_1}")
string(REGEX MATCH "Done [0-9]+ runs in ([0-9]+) second" _ "${output}")
set(seconds "${CMAKE_MATCH_1}")
string(REGEX MATCH "cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+)/" _ "${output}")
set(coverage "${CMAKE_MATCH_1}")
set(features "${CMAKE_MATCH_2}")
set(inputs "${CMAKE_MATCH_3}")
file(GLOB crashes "${WORK}/artifacts/*")
list(LENGTH crashes crash_count)

message("fuzzing: ${executions} executions in ${seconds} s, ${crash_count} crashes, "
        "${inputs} corpus inputs, ${coverage} coverage points, ${features} features")
if(NOT status EQUAL 0 OR crash_count GREATER 0 OR NOT executions)
  message(FATAL_ERROR "the fuzzer failed (exit ${status}); its log is ${WORK}/fuzzer.log:\n"
                      "${output}")
endif()
