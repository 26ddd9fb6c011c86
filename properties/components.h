// Constants of the four components, one read-only table per quantity, in component order:
// methylcyclohexane, toluene, hydrogen, nitrogen.
#ifndef TOLMAREX_PROPERTIES_COMPONENTS_H
#define TOLMAREX_PROPERTIES_COMPONENTS_H

// The results are fixed to the bit by the order of every operation; fast-math reorders them.
#if defined(__FAST_MATH__)
#error "tolmarex must not be built with fast-math"
#endif

#include <cstdint>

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

// The number of table entries a composition of `nc` values takes part with: only four components
// exist, so a larger count uses the four, and a count of zero or less uses none.
inline int64_t components_in(int64_t nc) {
  if (nc <= 0) return 0;
  return nc < kComponents ? nc : kComponents;
}

}  // namespace tolmarex

#endif
