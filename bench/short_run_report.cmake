# SPDX-License-Identifier: MIT
# One short pass over the benchmarks, and the performance report written from it: every benchmark
# builds and runs, and scripts/performance_table.py turns a run into every section of the report,
# the shared cache lines' among them.  No figure is checked.  The threaded cases run only on 1, 2
# and 4 threads, so that the test's work does not grow with the CPU count.
#
#   cmake -DBENCH=tolmarex_bench -DPYTHON=python3 -DTABLE=performance_table.py -DOUT=folder
#         -P short_run_report.cmake
set(calls "Library|Floor|ScalarFloor|FloorHere|Inline|HostPattern|HostPatternFloor|HostPatternScalarFloor")
set(threaded "Scaling|FloorScaling|OwnLine|SharedLine")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# Two repetitions, since the report takes each benchmark's median.
execute_process(
  COMMAND "${BENCH}" --benchmark_min_time=0.001 --benchmark_repetitions=2
          --benchmark_report_aggregates_only=true --benchmark_out_format=json
          "--benchmark_out=${OUT}/run.json"
          "--benchmark_filter=^((${calls})/|(${threaded})/.*/threads:[124]$)"
  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "${BENCH} failed: ${err}")
endif()
execute_process(COMMAND "${PYTHON}" "${TABLE}" "${OUT}" "${OUT}/PERFORMANCE.md"
                RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "${TABLE} failed: ${err}")
endif()
file(READ "${OUT}/PERFORMANCE.md" report)
foreach(row "\n## Thread scaling\n" "\n## Output blocks that share a cache line\n"
            "\n\\| [0-9]+ bytes apart, a line of its own( \\| [0-9]+)+ \\|\n"
            "\n\\| 8 bytes apart, lines shared( \\| [0-9]+)+ \\|\n"
            "\n\\| shared / own( \\| [0-9.]+)+ \\|\n")
  if(NOT report MATCHES "${row}")
    message(FATAL_ERROR "the report written from a short run has no line matching '${row}':\n${report}")
  endif()
endforeach()
