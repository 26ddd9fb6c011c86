// SPDX-License-Identifier: MIT
// The floor of each routine: the same arithmetic as the library, in the same evaluation order,
// written by hand for four components and the benchmark's block sizes, behind the same
// seven-address signature.  It reads no NC and no NY: the sizes are known.
#ifndef TOLMAREX_BENCH_FLOOR_ROUTINES_H
#define TOLMAREX_BENCH_FLOOR_ROUTINES_H

#include <cmath>
#include <cstdint>

#include "components.h"
#include "reaction_constants.h"

namespace tolmarex::bench {

// The model's constants (MW, CPA ... VISTO, KF, KB) are the library's own, from its data headers
// in the enclosing namespace.

inline double molar_mass(const double* x) {
  return (((0.0 + x[0] * MW[0]) + x[1] * MW[1]) + x[2] * MW[2]) + x[3] * MW[3];
}

inline double cp_sum(double t, const double* x) {
  double s = 0.0;
  for (int i = 0; i < 4; ++i) {
    s = s + x[i] * (((CPD[i] * t + CPC[i]) * t + CPB[i]) * t + CPA[i]);
  }
  return s;
}

inline double viscosity(double t, const double* x) {
  const double inverse_t = 1.0 / t;
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s = s + x[i] * std::pow(10.0, (inverse_t - 1.0 / VISTO[i]) * VISB[i]);
  return 0.001 * s;
}

inline double rate(const double* c) {
  return (KF * c[0]) - ((((KB * c[2]) * c[2]) * c[2]) * c[1]);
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
