// SPDX-License-Identifier: MIT
// What a host pays when the output blocks of its threads share a cache line.  The heat capacity
// on N threads at once, each with inputs of its own and its one-value Y block
//
//   OwnLine/PUGHCAPMCV     a cache line from the next thread's, on a line of its own;
//   SharedLine/PUGHCAPMCV  right beside the next thread's, 8 bytes on, so that the threads share
//                          lines, as many to a line as it holds values.
//
// Each call writes its one value either way.  A core must own a line to write into it, so with
// shared lines every write waits for the line to come back from the core that wrote it last: the
// cost lies in where the host puts Y, and no library can avoid it.  The per_thread counter is calls
// per second per thread, and bytes_apart the distance from one thread's Y to the next.
#include "shared_line_bench.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "routines.h"
#include "thread_counts.h"  // cpu_count

namespace tolmarex::bench {

namespace {

namespace host = tolmarex::host;

// The distance that keeps two writers' data off one line: the compiler's figure for the target
// where it gives one, else 64 bytes, the line of x86-64 and of most aarch64 processors.
#if defined(__cpp_lib_hardware_interference_size)
constexpr std::size_t kLineBytes = std::hardware_destructive_interference_size;
#else
constexpr std::size_t kLineBytes = 64;
#endif
constexpr std::size_t kValuesPerLine = kLineBytes / sizeof(double);

// A line for each thread there can be, the first starting a line: thread k's Y is k * apart values
// past its start.
double* outputs() {
  static std::vector<double> values(static_cast<std::size_t>(cpu_count() + 1) * kValuesPerLine);
  void* start = values.data();
  std::size_t space = values.size() * sizeof(double);
  return static_cast<double*>(std::align(kLineBytes, sizeof(double), start, space));
}

host::Routine* heat_capacity() {
  static const host::LoadedLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return host::routines_or_exit(loaded, "tolmarex_bench")[host::kHeatCapacity];
}

}  // namespace

void measure_output_lines(benchmark::State& state, bool own_line) {
  const std::size_t apart = own_line ? kValuesPerLine : 1;
  host::Routine* const routine = heat_capacity();
  // This thread's own X, on its own stack: T at 1, the fractions at 2 to 5.
  const double x[5] = {650.0, 0.25, 0.05, 0.6, 0.1};
  const int64_t nc = 4;
  const int64_t ix[3] = {1, 1, 2};
  const int64_t iy[1] = {1};
  double* const y = outputs() + static_cast<std::size_t>(state.thread_index()) * apart;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    benchmark::DoNotOptimize(routine);
    routine(x, &nc, y, nullptr, ix, iy, nullptr);
    benchmark::ClobberMemory();
  }
  state.counters["per_thread"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
  state.counters["bytes_apart"] = benchmark::Counter(static_cast<double>(apart * sizeof(double)),
                                                     benchmark::Counter::kAvgThreads);
}

}  // namespace tolmarex::bench
