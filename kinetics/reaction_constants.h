// SPDX-License-Identifier: MIT
// Constants of the one reaction, methylcyclohexane <=> toluene + 3 hydrogen, nitrogen inert.
#ifndef TOLMAREX_KINETICS_REACTION_CONSTANTS_H
#define TOLMAREX_KINETICS_REACTION_CONSTANTS_H

#include <cstdint>

#include "../numerics/target.h"
#include "../properties/components.h"

namespace tolmarex {

// Forward and backward rate coefficients; neither depends on temperature.
inline constexpr double KF = 1.92533e-4;
inline constexpr double KB = 16000.0;

// Stoichiometric coefficients in component order.
inline constexpr double NU[kComponents] = {-1.0, 1.0, 3.0, 0.0};

// A source term is the product NU_i r.  A compiler that sees a negative coefficient may turn
// the product into a negation (GCC and Clang both make -1 r into -r once a loop is unrolled),
// which flips the sign of a NaN rate where the product, on every target, keeps it.  A negative
// coefficient is therefore handed over so that the optimiser cannot see its value
// (target::opaque).  The others may be folded as the compiler likes: 1 r is r, and 3 r and 0 r
// have no shortcut that gives other bits.
inline double coefficient(int64_t i) {
  const double nu = NU[i];
  return nu < 0.0 ? target::opaque(nu) : nu;
}

// Every slot of the constant block of the reaction family.
inline constexpr double kConstantBlockValue = 318.8;

}  // namespace tolmarex

#endif
