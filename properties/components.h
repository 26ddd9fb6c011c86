// SPDX-License-Identifier: MIT
// Constants of the four components, one read-only table per quantity, in component order:
// methylcyclohexane, toluene, hydrogen, nitrogen.
#ifndef TOLMAREX_PROPERTIES_COMPONENTS_H
#define TOLMAREX_PROPERTIES_COMPONENTS_H

#include <cstdint>

#include "../numerics/numerics.h"

namespace tolmarex {

inline constexpr int64_t kComponents = 4;

// Molar mass, g/mol.
inline constexpr double MW[kComponents] = {98.189, 92.141, 2.016, 28.013};

// Heat capacity Cp(T) = CPA + CPB T + CPC T^2 + CPD T^3 in J/(mol K), T in K.
inline constexpr double CPA[kComponents] = {-61.919, -24.355, 27.143, 31.15};
inline constexpr double CPB[kComponents] = {0.7841, 0.5124, 0.009273, -0.01356};
inline constexpr double CPC[kComponents] = {-0.0004438, -0.0002765, -0.0000138, 0.00002679};
inline constexpr double CPD[kComponents] = {9.365e-8, 4.911e-8, 7.645e-9, -1.168e-8};

// Viscosity mu(T) = 10^(VISB (1/T - 1/VISTO)) in mPa s: VISB in K, and VISTO the temperature in K
// at which the component's viscosity is 1 mPa s.
inline constexpr double VISB[kComponents] = {528.41, 467.33, 13.82, 90.3};
inline constexpr double VISTO[kComponents] = {271.58, 255.24, 5.39, 46.14};

// The sum of term(i) over the components that a composition of `nc` values takes part with, in
// component order from +0.0: none for a count of zero or less, and no more than the four that
// exist.  This is the one place where the usual call, all four components, takes its fast path:
// a loop of known length, which the compiler unrolls.  Every term and every addition keeps its
// order either way.
template <typename Term>
inline double component_sum(int64_t nc, Term term) {
  double s = 0.0;
  if (TOLMAREX_LIKELY(nc >= kComponents)) {
    for (int64_t i = 0; i < kComponents; ++i) s = s + term(i);
  } else {
    for (int64_t i = 0; i < nc; ++i) s = s + term(i);
  }
  return s;
}

}  // namespace tolmarex

#endif
