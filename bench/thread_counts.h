// SPDX-License-Identifier: MIT
// The thread counts of every benchmark that runs on several threads at once: 1, 2, 4, ... below
// the CPU count, then all CPUs but one, leaving one to the system, and then all of them.
#ifndef TOLMAREX_BENCH_THREAD_COUNTS_H
#define TOLMAREX_BENCH_THREAD_COUNTS_H

#include <benchmark/benchmark.h>

#include <thread>

namespace tolmarex::bench {

inline int cpu_count() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return cores > 0 ? cores : 1;
}

inline void on_every_thread_count(benchmark::internal::Benchmark* family) {
  const int cores = cpu_count();
  int threads = 1;
  for (; threads < cores; threads *= 2) family->Threads(threads);
  if (cores - 1 > threads / 2) family->Threads(cores - 1);
  family->Threads(cores);
}

}  // namespace tolmarex::bench

#endif
