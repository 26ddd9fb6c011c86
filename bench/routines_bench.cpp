// Cost of one host call of each routine, through the loaded library as a host makes it, next to
// the same heat-capacity formula written inline in the caller.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dynamic_library.h"
#include "host_routines.h"

namespace {

using tolmarex::Routine;

const tolmarex::Routines& routines() {
  static const tolmarex::DynamicLibrary library(TOLMAREX_LIBRARY_PATH);
  static const tolmarex::Routines found(library);
  if (!library.loaded() || !found.first_missing().empty()) {
    std::fprintf(stderr, "cannot use %s\n", TOLMAREX_LIBRARY_PATH);
    std::exit(1);
  }
  return found;
}

// Repeated host calls of one routine with the given argument block.
template <std::size_t NX, std::size_t NY>
void measure(benchmark::State& state, int index, double (&x)[NX], const int64_t* ix,
             const int64_t* iy, const int64_t* ny, double (&y)[NY]) {
  Routine* routine = routines().at[index];
  const int64_t nc = 4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    routine(x, &nc, y, ny, ix, iy, nullptr);
    benchmark::DoNotOptimize(y);
  }
}

// X as in a host: T at 1, an unused block at 2, the fractions at 3 to 6.
void property_call(benchmark::State& state, int index) {
  double x[] = {650.0, 0.0, 0.25, 0.05, 0.6, 0.1};
  const int64_t ix[] = {1, 2, 3}, iy[] = {1}, ny[] = {1};
  double y[1];
  measure(state, index, x, ix, iy, ny, y);
}

void BM_MolarMass(benchmark::State& state) {
  double x[] = {0.25, 0.05, 0.6, 0.1};
  const int64_t ix[] = {1}, iy[] = {1}, ny[] = {1};
  double y[1];
  measure(state, tolmarex::kMolarMass, x, ix, iy, ny, y);
}

void BM_HeatCapacity(benchmark::State& state) {
  property_call(state, tolmarex::kHeatCapacity);
}
void BM_Enthalpy(benchmark::State& state) {
  property_call(state, tolmarex::kEnthalpy);
}
void BM_Viscosity(benchmark::State& state) {
  property_call(state, tolmarex::kViscosity);
}

// Four source terms at 1 to 4 of Y, the rate at 5.
void BM_Reaction(benchmark::State& state) {
  double x[] = {0.0, 0.0, 0.25, 0.05, 0.6};
  const int64_t ix[] = {1, 2, 3}, iy[] = {1, 5}, ny[] = {4, 1};
  double y[5];
  measure(state, tolmarex::kReaction, x, ix, iy, ny, y);
}

// The heat-capacity sum written by hand in the caller: the floor for a call through the library.
void BM_HeatCapacityInline(benchmark::State& state) {
  static const double cpa[] = {-61.919, -24.355, 27.143, 31.15};
  static const double cpb[] = {0.7841, 0.5124, 0.009273, -0.01356};
  static const double cpc[] = {-0.0004438, -0.0002765, -0.0000138, 0.00002679};
  static const double cpd[] = {9.365e-8, 4.911e-8, 7.645e-9, -1.168e-8};
  double t = 650.0, x[] = {0.25, 0.05, 0.6, 0.1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(x);
    double s = 0.0;
    for (int i = 0; i < 4; ++i) s = s + x[i] * (((cpd[i] * t + cpc[i]) * t + cpb[i]) * t + cpa[i]);
    double y = s * 0.001;
    benchmark::DoNotOptimize(y);
  }
}

BENCHMARK(BM_MolarMass);
BENCHMARK(BM_HeatCapacity);
BENCHMARK(BM_HeatCapacityInline);
BENCHMARK(BM_Enthalpy);
BENCHMARK(BM_Viscosity);
BENCHMARK(BM_Reaction);

}  // namespace

BENCHMARK_MAIN();
