// Constants of the one reaction, methylcyclohexane <=> toluene + 3 hydrogen, nitrogen inert.
#ifndef TOLMAREX_KINETICS_REACTION_CONSTANTS_H
#define TOLMAREX_KINETICS_REACTION_CONSTANTS_H

// The results are fixed to the bit by the order of every operation; fast-math reorders them.
#if defined(__FAST_MATH__)
#error "tolmarex must not be built with fast-math"
#endif

#include <cstdint>

namespace tolmarex {

// Forward and backward rate coefficients; neither depends on temperature.
inline constexpr double KF = 1.92533e-4;
inline constexpr double KB = 16000.0;

// Stoichiometric coefficients in component order.
inline constexpr int64_t kReactionComponents = 4;
inline constexpr double NU[kReactionComponents] = {-1.0, 1.0, 3.0, 0.0};

// Every slot of the constant block of the reaction family.
inline constexpr double kConstantBlockValue = 318.8;

}  // namespace tolmarex

#endif
