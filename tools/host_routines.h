// The six routines of a loaded library, called with plain arrays the way a host lays them out.
#ifndef TOLMAREX_TOOLS_HOST_ROUTINES_H
#define TOLMAREX_TOOLS_HOST_ROUTINES_H

#include <cstdint>
#include <string>

#include "dynamic_library.h"

namespace tolmarex {

using Routine = void(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                     const int64_t* IX, const int64_t* IY, void* EXTRA);

// In the order of the export table, ordinals 1 to 6.
enum RoutineIndex { kMolarMass, kReaction, kConstantBlock, kEnthalpy, kHeatCapacity, kViscosity };
inline constexpr int kRoutineCount = 6;
inline const char* const kRoutineNames[kRoutineCount] = {
    "KR47ZD_PUAVMOLW", "KR47ZD_PUGCTC",     "KR47ZD_PUGCTHT",
    "KR47ZD_PUGENTHM", "KR47ZD_PUGHCAPMCV", "KR47ZD_PUGVISC",
};

// Each routine looked up by name; null where the library does not export it.
struct Routines {
  Routine* at[kRoutineCount] = {};
  explicit Routines(const DynamicLibrary& library);
  // The first name that is missing, or "" if all six are there.
  std::string first_missing() const;
};

// Mean molar mass (g/mol) of NC fractions.
double molar_mass(Routine* routine, int64_t nc, const double* x);

// Heat capacity, enthalpy or viscosity at T for NC fractions.
double property_at(Routine* routine, double t, int64_t nc, const double* x);

// Reaction rate and the four source terms for concentrations c1, c2, c3.
struct ReactionTerms {
  double rate;
  double source[4];
};
ReactionTerms reaction_terms(Routine* routine, const double* c);

// The value of a one-slot constant block.
double constant_block(Routine* routine);

}  // namespace tolmarex

#endif
