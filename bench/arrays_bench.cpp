// SPDX-License-Identifier: MIT
// What tolmarex_arrays' loops cost per point on one thread and on several, for the size of
// array at which threads start to pay:
//
//   Arrays/<routine>/points:N/threads:T  one loop call over N points, with T threads allowed
//                                        (0: every CPU the process may run on)
//   Shares/<routine>/points:N/threads:T  N points split into T shares on T threads, by the
//                                        loops' own thread code, each share one loop call on
//                                        its thread: threads without the least share
//
// Each point has its own temperature and mixture, as the Python package passes a 2-D array.
// The per_point counter is the wall-clock time of a call divided by its points.  The least
// share, TOLMAREX_ARRAYS_LEAST_POINTS_PER_THREAD, is read from Shares: the smallest power of two
// of points per thread at which the mean molar mass, the cheapest routine, is no slower on two
// threads than on one.  It depends on how soon a thread finds a free CPU, so compare runs taken
// on a machine as busy as the one it is meant for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dynamic_library.h"
#include "routines.h"
#include "shares.h"
#include "tolmarex_arrays.h"

namespace {

namespace host = tolmarex::host;

const host::Routines& routines() {
  static const host::LoadedLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return host::routines_or_exit(loaded, "tolmarex_arrays_bench");
}

struct Loops {
  decltype(&tolmarex_arrays_property) property = nullptr;
  decltype(&tolmarex_arrays_reaction) reaction = nullptr;
};

const Loops& loops() {
  static const host::DynamicLibrary library(TOLMAREX_ARRAYS_PATH);
  static const Loops found = [] {
    Loops l;
    if (library.loaded()) {
      l.property =
          reinterpret_cast<decltype(l.property)>(library.symbol("tolmarex_arrays_property"));
      l.reaction =
          reinterpret_cast<decltype(l.reaction)>(library.symbol("tolmarex_arrays_reaction"));
    }
    return l;
  }();
  if (found.property == nullptr || found.reaction == nullptr) {
    std::fprintf(stderr, "tolmarex_arrays_bench: cannot use %s\n", TOLMAREX_ARRAYS_PATH);
    std::exit(1);
  }
  return found;
}

// The points of a run: a temperature and a mixture each, and room for every result.
struct Points {
  host::Routine* routine;
  host::RoutineIndex index;
  int64_t n;
  std::vector<double> t, x, y, source;

  Points(host::RoutineIndex index_, int64_t n_)
      : routine(routines()[index_]), index(index_), n(n_) {
    const auto size = static_cast<std::size_t>(n);
    t.resize(size);
    x.resize(4 * size);
    y.resize(size);
    source.resize(4 * size);
    for (std::size_t k = 0; k < size; ++k) {
      t[k] = 300.0 + 500.0 * static_cast<double>(k) / static_cast<double>(size);
      const double x1 = 0.05 + 0.2 * static_cast<double>(k % 7) / 7.0;
      x[4 * k] = x1;
      x[4 * k + 1] = 0.25;
      x[4 * k + 2] = 0.6 - x1;
      x[4 * k + 3] = 0.15;
    }
  }

  // One loop call over the points from `first` up to `end`.
  int call(int64_t first, int64_t end, int64_t threads) {
    const Loops& l = loops();
    const int64_t count = end - first;
    const auto at = static_cast<std::size_t>(first);
    if (index == host::kReaction) {
      return l.reaction(routine, &x[4 * at], 4 * count, 4, &y[at], count, &source[4 * at],
                        4 * count, count, threads, nullptr);
    }
    return l.property(routine, index == host::kMolarMass, &t[at], count, 1, &x[4 * at], 4 * count,
                      4, 4, &y[at], count, count, threads, nullptr);
  }
};

void per_point(benchmark::State& state, int64_t n) {
  state.counters["per_point"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void measure_loop(benchmark::State& state, host::RoutineIndex index) {
  Points points(index, state.range(0));
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    if (points.call(0, points.n, state.range(1)) != TOLMAREX_ARRAYS_DONE) {
      state.SkipWithError("tolmarex_arrays refused the points");
    }
    benchmark::DoNotOptimize(points.y.data());
    benchmark::ClobberMemory();
  }
  per_point(state, points.n);
}

void one_share(const void* context, int64_t /*share*/, int64_t first, int64_t end) {
  const_cast<Points*>(static_cast<const Points*>(context))->call(first, end, 1);
}

void measure_shares(benchmark::State& state, host::RoutineIndex index) {
  Points points(index, state.range(0));
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    tolmarex::arrays::run_shares(one_share, &points, points.n, state.range(1));
    benchmark::DoNotOptimize(points.y.data());
    benchmark::ClobberMemory();
  }
  per_point(state, points.n);
}

void register_all() {
  for (const host::RoutineIndex index : {host::kMolarMass, host::kHeatCapacity, host::kEnthalpy,
                                         host::kViscosity, host::kReaction}) {
    const std::string name = std::string(host::name_of(index)).substr(7);
    auto* loop = benchmark::RegisterBenchmark(
        ("Arrays/" + name).c_str(),
        [index](benchmark::State& state) { measure_loop(state, index); });
    loop->ArgNames({"points", "threads"})->UseRealTime();
    for (const int64_t threads : {1, 2, 0}) loop->Args({1000000, threads});
    auto* shares = benchmark::RegisterBenchmark(
        ("Shares/" + name).c_str(),
        [index](benchmark::State& state) { measure_shares(state, index); });
    shares->ArgNames({"points", "threads"})->UseRealTime();
    for (int64_t n = 256; n <= 262144; n *= 2) {
      for (const int64_t threads : {1, 2}) shares->Args({n, threads});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
