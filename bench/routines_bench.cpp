// SPDX-License-Identifier: MIT
// What a host pays per call, next to what it could not avoid paying.  For each exported routine:
//
//   Library/<routine>  a call through the pointer looked up by name in the built library, with a
//                      host's scattered layout and four components;
//   Floor/<routine>    the same arithmetic in the same order behind the same seven-address
//                      signature, written here and specialised to four components and the sizes
//                      of the call, called through a pointer the compiler cannot see through;
//   Inline/<routine>   the arithmetic alone, inlined into the loop.
//
// Scaling/<routine>/threads:N repeats the library call on N threads at once, each on blocks of its
// own, and FloorScaling/<routine> the floor's; their per_thread counter is calls per second per
// thread.  OwnLine/ and SharedLine/ (shared_line_bench.cpp) put the threads' outputs on cache
// lines of their own and on one line.  scripts/performance/benchmark-report turns a run into
// docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dynamic_library.h"
#include "floor_routines.h"
#include "routines.h"
#include "shared_line_bench.h"
#include "thread_counts.h"

namespace {

using tolmarex::host::Routine;
using tolmarex::host::RoutineIndex;
namespace host = tolmarex::host;
using tolmarex::bench::cp_sum;
using tolmarex::bench::molar_mass;
using tolmarex::bench::rate;
using tolmarex::bench::source_terms;
using tolmarex::bench::viscosity;

const host::Routines& routines() {
  static const host::LoadedLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return host::routines_or_exit(loaded, "tolmarex_bench");
}

// An earlier build of the library, from the file that TOLMAREX_BASELINE_LIBRARY names, loaded into
// the same process beside the built one: the two are compared in one run, on one CPU, under the
// same conditions.
const char* baseline_path() {
  const char* path = std::getenv("TOLMAREX_BASELINE_LIBRARY");
  return path != nullptr && path[0] != '\0' ? path : nullptr;
}

const host::Routines& baseline_routines() {
  static const host::LoadedLibrary loaded(baseline_path());
  return host::routines_or_exit(loaded, "tolmarex_bench (TOLMAREX_BASELINE_LIBRARY)");
}

// The timed call, in plain arrays as a host keeps them: the host frame's guard pages and checks
// would be timed too.  The host's layout: T at 2, an unused block at 9, the fractions at 4 to 7
// (concentrations for the reaction); results into a Y of 12 at scattered positions; NY sized for
// each routine.
struct HostCall {
  double x[10] = {0.0, 650.0, 0.0, 0.25, 0.05, 0.6, 0.1, 0.0, 0.0, 0.0};
  double y[12] = {};
  int64_t nc = 4;
  int64_t ix[3];
  int64_t iy[2];
  int64_t ny[2];

  explicit HostCall(RoutineIndex routine) {
    switch (routine) {
      case host::kMolarMass:
        set({4, 0, 0}, {3, 0}, {1, 0});
        break;
      case host::kReaction:
        set({9, 9, 4}, {6, 11}, {4, 1});
        break;
      case host::kConstantBlock:
        set({9, 9, 0}, {2, 0}, {1, 0});
        break;
      case host::kEnthalpy:
      case host::kHeatCapacity:
      case host::kViscosity:
        set({2, 9, 4}, {5, 0}, {1, 0});
        break;
    }
  }

  void set(const int64_t (&x_at)[3], const int64_t (&y_at)[2], const int64_t (&sizes)[2]) {
    for (int k = 0; k < 3; ++k) ix[k] = x_at[k];
    for (int k = 0; k < 2; ++k) iy[k] = y_at[k];
    for (int k = 0; k < 2; ++k) ny[k] = sizes[k];
  }

  void call(Routine* routine) { routine(x, &nc, y, ny, ix, iy, nullptr); }

  // What a host does just before each call: the temperature and the four fractions (for the
  // reaction, the concentrations) written into X one by one, with plain 8-byte stores, which
  // the call may then read before they have reached the cache.  Volatile, so that the compiler
  // neither drops nor merges them.
  void write_inputs(const double* values) {
    volatile double* const at = x;
    at[1] = values[0];
    for (int k = 0; k < 4; ++k) at[3 + k] = values[1 + k];
  }
};

// Calls `routine` with a host's arguments, as often as the benchmark asks.  Never inlined, so
// that the library and its floor are timed by the very same loop, at the same address.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void measure_call(benchmark::State& state, Routine* routine, RoutineIndex index) {
  HostCall host(index);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    benchmark::DoNotOptimize(routine);
    host.call(routine);
    benchmark::ClobberMemory();
  }
}

// The same, in the host's pattern: the inputs written into X just before each call.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void measure_host_pattern(benchmark::State& state, Routine* routine, RoutineIndex index) {
  HostCall host(index);
  double values[5] = {650.0, 0.25, 0.05, 0.6, 0.1};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    benchmark::DoNotOptimize(values);
    host.write_inputs(values);
    benchmark::DoNotOptimize(routine);
    host.call(routine);
    benchmark::ClobberMemory();
  }
}

// --- The floor: each routine written by hand (floor_routines.cpp). ------------------------------
//
// Floor/ calls them in a shared object of their own, loaded like the library, so that both pay
// the same for a call into another module; FloorHere/ calls the same code linked into this program.

// Each routine's floor, linked in, and its name in the floor's module.
struct Floor {
  Routine* here;
  const char* name;
};

Floor floor_of(RoutineIndex routine) {
  switch (routine) {
    case host::kMolarMass:
      return {floor_molar_mass, "floor_molar_mass"};
    case host::kReaction:
      return {floor_reaction, "floor_reaction"};
    case host::kConstantBlock:
      return {floor_constant_block, "floor_constant_block"};
    case host::kEnthalpy:
      return {floor_enthalpy, "floor_enthalpy"};
    case host::kHeatCapacity:
      return {floor_heat_capacity, "floor_heat_capacity"};
    case host::kViscosity:
      return {floor_viscosity, "floor_viscosity"};
  }
  std::abort();  // not reached: every routine has its case
}

// The floor as the compiler vectorises it, or (scalar) built to read each value with a scalar
// load.  Which one is faster depends on the pattern: the floor of each is the better of the two.
Routine* floor_in_module(RoutineIndex index, bool scalar = false) {
  static const host::DynamicLibrary vectorised(TOLMAREX_FLOOR_PATH);
  static const host::DynamicLibrary scalar_loads(TOLMAREX_SCALAR_FLOOR_PATH);
  const host::DynamicLibrary& module = scalar ? scalar_loads : vectorised;
  void* found = module.loaded() ? module.symbol(floor_of(index).name) : nullptr;
  if (found == nullptr) {
    std::fprintf(stderr, "cannot use %s\n",
                 scalar ? TOLMAREX_SCALAR_FLOOR_PATH : TOLMAREX_FLOOR_PATH);
    std::exit(1);
  }
  return reinterpret_cast<Routine*>(found);
}

// --- The arithmetic alone, inlined. -------------------------------------------------------------

void measure_inline(benchmark::State& state, RoutineIndex index) {
  double t = 650.0;
  double x[4] = {0.25, 0.05, 0.6, 0.1};
  double y[5];
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(x);
    switch (index) {
      case host::kMolarMass:
        y[0] = molar_mass(x);
        break;
      case host::kReaction:
        y[4] = rate(x);
        source_terms(y[4], y);
        break;
      case host::kConstantBlock:
        y[0] = 318.8;
        break;
      case host::kEnthalpy:
        y[0] = (cp_sum(t, x) * 0.001) * (t - 273.15);
        break;
      case host::kHeatCapacity:
        y[0] = cp_sum(t, x) * 0.001;
        break;
      case host::kViscosity:
        y[0] = viscosity(t, x);
        break;
    }
    benchmark::DoNotOptimize(y);
  }
}

void register_all() {
  for (const RoutineIndex index : host::kAllRoutines) {
    // The inner routine's name: scripts/performance_table.py finds each routine's rows by it.
    const std::string name = host::kInnerNames[host::index_of(index)];
    benchmark::RegisterBenchmark(("Library/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, routines()[index], index);
    });
    benchmark::RegisterBenchmark(("Floor/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, floor_in_module(index), index);
    });
    benchmark::RegisterBenchmark(("ScalarFloor/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, floor_in_module(index, true), index);
    });
    benchmark::RegisterBenchmark(("HostPattern/" + name).c_str(), [index](benchmark::State& state) {
      measure_host_pattern(state, routines()[index], index);
    });
    benchmark::RegisterBenchmark(("HostPatternFloor/" + name).c_str(),
                                 [index](benchmark::State& state) {
                                   measure_host_pattern(state, floor_in_module(index), index);
                                 });
    benchmark::RegisterBenchmark(("HostPatternScalarFloor/" + name).c_str(),
                                 [index](benchmark::State& state) {
                                   measure_host_pattern(state, floor_in_module(index, true), index);
                                 });
    if (baseline_path() != nullptr) {
      benchmark::RegisterBenchmark(("Baseline/" + name).c_str(), [index](benchmark::State& state) {
        measure_call(state, baseline_routines()[index], index);
      });
      benchmark::RegisterBenchmark(("HostPatternBaseline/" + name).c_str(),
                                   [index](benchmark::State& state) {
                                     measure_host_pattern(state, baseline_routines()[index], index);
                                   });
    }
    benchmark::RegisterBenchmark(("FloorHere/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, floor_of(index).here, index);
    });
    benchmark::RegisterBenchmark(("Inline/" + name).c_str(), [index](benchmark::State& state) {
      measure_inline(state, index);
    });
    // The library on 1, 2, 4, ... threads up to the CPU count, and the floor likewise: what the
    // floor loses with more threads is the machine's, not the library's.
    for (const bool library : {true, false}) {
      auto* scaling = benchmark::RegisterBenchmark(
          ((library ? "Scaling/" : "FloorScaling/") + name).c_str(),
          [index, library](benchmark::State& state) {
            measure_call(state, library ? routines()[index] : floor_in_module(index), index);
            state.counters["per_thread"] =
                benchmark::Counter(static_cast<double>(state.iterations()),
                                   benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
          });
      scaling->UseRealTime();
      tolmarex::bench::on_every_thread_count(scaling);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the framework's registry owns them
  register_all();
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the framework's registry owns them
  tolmarex::bench::register_shared_line();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
