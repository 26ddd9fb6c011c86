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
// own; its per_thread counter is calls per second per thread.  tools/benchmark-report turns a run
// into docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

// The host's layout: T at 2, an unused block at 9, the fractions at 4 to 7 (concentrations for
// the reaction); results into a Y of 12 at scattered positions; NY sized for each routine.
struct HostCall {
  double x[10] = {0.0, 650.0, 0.0, 0.25, 0.05, 0.6, 0.1, 0.0, 0.0, 0.0};
  double y[12] = {};
  int64_t nc = 4;
  int64_t ix[3];
  int64_t iy[2];
  int64_t ny[2];

  explicit HostCall(int routine) {
    switch (routine) {
      case tolmarex::kMolarMass:
        set({4, 0, 0}, {3, 0}, {1, 0});
        break;
      case tolmarex::kReaction:
        set({9, 9, 4}, {6, 11}, {4, 1});
        break;
      case tolmarex::kConstantBlock:
        set({9, 9, 0}, {2, 0}, {1, 0});
        break;
      default:  // heat capacity, enthalpy, viscosity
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
};

// Calls `routine` with a host's arguments, as often as the benchmark asks.
void measure_call(benchmark::State& state, Routine* routine, int index) {
  HostCall host(index);
  for (auto _ : state) {
    benchmark::DoNotOptimize(routine);
    host.call(routine);
    benchmark::ClobberMemory();
  }
}

// --- The floor: each routine written by hand, for four components and the sizes above. -------

constexpr double kMW[4] = {98.189, 92.141, 2.016, 28.013};
constexpr double kCPA[4] = {-61.919, -24.355, 27.143, 31.15};
constexpr double kCPB[4] = {0.7841, 0.5124, 0.009273, -0.01356};
constexpr double kCPC[4] = {-0.0004438, -0.0002765, -0.0000138, 0.00002679};
constexpr double kCPD[4] = {9.365e-8, 4.911e-8, 7.645e-9, -1.168e-8};
constexpr double kVISB[4] = {528.41, 467.33, 13.82, 90.3};
constexpr double kVISTO[4] = {271.58, 255.24, 5.39, 46.14};

inline double molar_mass(const double* x) {
  return (((0.0 + x[0] * kMW[0]) + x[1] * kMW[1]) + x[2] * kMW[2]) + x[3] * kMW[3];
}

inline double cp_sum(double t, const double* x) {
  double s = 0.0;
  for (int i = 0; i < 4; ++i) {
    s = s + x[i] * (((kCPD[i] * t + kCPC[i]) * t + kCPB[i]) * t + kCPA[i]);
  }
  return s;
}

inline double viscosity(double t, const double* x) {
  const double inverse_t = 1.0 / t;
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s = s + x[i] * std::pow(10.0, (inverse_t - 1.0 / kVISTO[i]) * kVISB[i]);
  return 0.001 * s;
}

inline double rate(const double* c) {
  return (1.92533e-4 * c[0]) - ((((16000.0 * c[2]) * c[2]) * c[2]) * c[1]);
}

inline void source_terms(double r, double* s) {
  s[0] = -1.0 * r;
  s[1] = 1.0 * r;
  s[2] = 3.0 * r;
  s[3] = 0.0 * r;
}

void floor_molar_mass(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                      const int64_t* IY, void*) {
  Y[IY[0] - 1] = molar_mass(X + (IX[0] - 1));
}

void floor_heat_capacity(const double* X, const int64_t*, double* Y, const int64_t*,
                         const int64_t* IX, const int64_t* IY, void*) {
  Y[IY[0] - 1] = cp_sum(X[IX[0] - 1], X + (IX[2] - 1)) * 0.001;
}

void floor_enthalpy(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                    const int64_t* IY, void*) {
  const double t = X[IX[0] - 1];
  Y[IY[0] - 1] = (cp_sum(t, X + (IX[2] - 1)) * 0.001) * (t - 273.15);
}

void floor_viscosity(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                     const int64_t* IY, void*) {
  Y[IY[0] - 1] = viscosity(X[IX[0] - 1], X + (IX[2] - 1));
}

void floor_reaction(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                    const int64_t* IY, void*) {
  const double r = rate(X + (IX[2] - 1));
  Y[IY[1] - 1] = r;
  source_terms(r, Y + (IY[0] - 1));
}

void floor_constant_block(const double*, const int64_t*, double* Y, const int64_t*, const int64_t*,
                          const int64_t* IY, void*) {
  Y[IY[0] - 1] = 318.8;
}

Routine* const kFloors[tolmarex::kRoutineCount] = {
    floor_molar_mass, floor_reaction,      floor_constant_block,
    floor_enthalpy,   floor_heat_capacity, floor_viscosity};

// --- The arithmetic alone, inlined. -------------------------------------------------------------

void measure_inline(benchmark::State& state, int index) {
  double t = 650.0;
  double x[4] = {0.25, 0.05, 0.6, 0.1};
  double y[5];
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(x);
    switch (index) {
      case tolmarex::kMolarMass:
        y[0] = molar_mass(x);
        break;
      case tolmarex::kReaction:
        y[4] = rate(x);
        source_terms(y[4], y);
        break;
      case tolmarex::kConstantBlock:
        y[0] = 318.8;
        break;
      case tolmarex::kEnthalpy:
        y[0] = (cp_sum(t, x) * 0.001) * (t - 273.15);
        break;
      case tolmarex::kHeatCapacity:
        y[0] = cp_sum(t, x) * 0.001;
        break;
      default:
        y[0] = viscosity(t, x);
        break;
    }
    benchmark::DoNotOptimize(y);
  }
}

const char* short_name(int index) {
  static const char* const names[tolmarex::kRoutineCount] = {
      "PUAVMOLW", "PUGCTC", "PUGCTHT", "PUGENTHM", "PUGHCAPMCV", "PUGVISC"};
  return names[index];
}

void register_all() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int index = 0; index < tolmarex::kRoutineCount; ++index) {
    const std::string name = short_name(index);
    benchmark::RegisterBenchmark(("Library/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, routines().at[index], index);
    });
    benchmark::RegisterBenchmark(("Floor/" + name).c_str(), [index](benchmark::State& state) {
      measure_call(state, kFloors[index], index);
    });
    benchmark::RegisterBenchmark(("Inline/" + name).c_str(),
                                 [index](benchmark::State& state) { measure_inline(state, index); });
    auto* scaling = benchmark::RegisterBenchmark(
        ("Scaling/" + name).c_str(), [index](benchmark::State& state) {
          measure_call(state, routines().at[index], index);
          state.counters["per_thread"] = benchmark::Counter(
              static_cast<double>(state.iterations()),
              benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
        });
    scaling->UseRealTime();
    for (int threads = 1; threads < cores; threads *= 2) scaling->Threads(threads);
    scaling->Threads(cores > 0 ? cores : 1);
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
