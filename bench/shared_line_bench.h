// SPDX-License-Identifier: MIT
// The heat capacity on several threads whose outputs share a cache line, and the same with a line
// for each thread's output (shared_line_bench.cpp).
#ifndef TOLMAREX_BENCH_SHARED_LINE_BENCH_H
#define TOLMAREX_BENCH_SHARED_LINE_BENCH_H

#include <benchmark/benchmark.h>

#include <string>

#include "routines.h"
#include "thread_counts.h"

namespace tolmarex::bench {

// One thread's calls of the heat capacity, its Y on a cache line of its own (own_line) or right
// beside the next thread's.
void measure_output_lines(benchmark::State& state, bool own_line);

// Registers OwnLine/PUGHCAPMCV and SharedLine/PUGHCAPMCV on every thread count.
inline void register_shared_line() {
  // The inner routine's name, as the other benchmarks name their rows.
  const std::string routine = host::kInnerNames[host::index_of(host::kHeatCapacity)];
  for (const bool own : {true, false}) {
    auto* family = benchmark::RegisterBenchmark(
        ((own ? "OwnLine/" : "SharedLine/") + routine).c_str(),
        [own](benchmark::State& state) { measure_output_lines(state, own); });
    family->UseRealTime();
    on_every_thread_count(family);
  }
}

}  // namespace tolmarex::bench

#endif
