// SPDX-License-Identifier: MIT
// The floor of each routine: the same arithmetic as the library, in the same evaluation order,
// written by hand for four components and the benchmark's block sizes, behind the same
// seven-address signature.  It reads no NC and no NY: the sizes are known.
#ifndef TOLMAREX_BENCH_FLOOR_ROUTINES_H
#define TOLMAREX_BENCH_FLOOR_ROUTINES_H

#include <cmath>
#include <cstdint>

namespace tolmarex::bench {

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
  for (int i = 0; i < 4; ++i)
    s = s + x[i] * std::pow(10.0, (inverse_t - 1.0 / kVISTO[i]) * kVISB[i]);
  return 0.001 * s;
}

inline double rate(const double* c) {
  return (1.92533e-4 * c[0]) - ((((16000.0 * c[2]) * c[2]) * c[2]) * c[1]);
}

// Source terms -1 r, 1 r, 3 r and 0 r, written as products.  Unlike the library, the floor lets
// the compiler turn -1 r into a negation, which flips the sign of a NaN rate: the floor is only
// timed, never checked, and a negation costs what the product does.
inline void source_terms(double r, double* s) {
  s[0] = -1.0 * r;
  s[1] = 1.0 * r;
  s[2] = 3.0 * r;
  s[3] = 0.0 * r;
}

}  // namespace tolmarex::bench

#if defined(_WIN32)
#define TOLMAREX_FLOOR_EXPORT __declspec(dllexport)
#else
#define TOLMAREX_FLOOR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
TOLMAREX_FLOOR_EXPORT void floor_molar_mass(const double* X, const int64_t* NC, double* Y,
                                            const int64_t* NY, const int64_t* IX, const int64_t* IY,
                                            void* EXTRA);
TOLMAREX_FLOOR_EXPORT void floor_heat_capacity(const double* X, const int64_t* NC, double* Y,
                                               const int64_t* NY, const int64_t* IX,
                                               const int64_t* IY, void* EXTRA);
TOLMAREX_FLOOR_EXPORT void floor_enthalpy(const double* X, const int64_t* NC, double* Y,
                                          const int64_t* NY, const int64_t* IX, const int64_t* IY,
                                          void* EXTRA);
TOLMAREX_FLOOR_EXPORT void floor_viscosity(const double* X, const int64_t* NC, double* Y,
                                           const int64_t* NY, const int64_t* IX, const int64_t* IY,
                                           void* EXTRA);
TOLMAREX_FLOOR_EXPORT void floor_reaction(const double* X, const int64_t* NC, double* Y,
                                          const int64_t* NY, const int64_t* IX, const int64_t* IY,
                                          void* EXTRA);
TOLMAREX_FLOOR_EXPORT void floor_constant_block(const double* X, const int64_t* NC, double* Y,
                                                const int64_t* NY, const int64_t* IX,
                                                const int64_t* IY, void* EXTRA);
}

#endif
