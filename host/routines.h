// SPDX-License-Identifier: MIT
// The six exported routines as a host knows them: the shape of every one, their names in the
// order of the export table, and the routines of a loaded library.  The blocks each routine has
// are laid out by strict_layout (host_frame.h).
#ifndef TOLMAREX_HOST_ROUTINES_H
#define TOLMAREX_HOST_ROUTINES_H

#include <cstdint>
#include <string>
#include <type_traits>

#include "dynamic_library.h"
#include "tolmarex.h"

namespace tolmarex::host {

// The argument block, as a host declares the routines it looks up; the header's prototypes must
// match it.
using Routine = void(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                     const int64_t* IX, const int64_t* IY, void* EXTRA);
static_assert(std::is_same_v<Routine, tolmarex_routine>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUAVMOLW)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGCTC)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGCTHT)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGENTHM)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGHCAPMCV)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGVISC)>);

// In the order of the export table, ordinals 1 to 6.
enum RoutineIndex { kMolarMass, kReaction, kConstantBlock, kEnthalpy, kHeatCapacity, kViscosity };
inline constexpr int kRoutineCount = 6;
inline const char* const kRoutineNames[kRoutineCount] = {
    "KR47ZD_PUAVMOLW", "KR47ZD_PUGCTC",     "KR47ZD_PUGCTHT",
    "KR47ZD_PUGENTHM", "KR47ZD_PUGHCAPMCV", "KR47ZD_PUGVISC",
};

// The number of fractions a routine reads for a composition count of `nc`: none for zero or less,
// and no more than the four components that exist.
inline int64_t fractions_read(int64_t nc) {
  return nc <= 0 ? 0 : nc < 4 ? nc : 4;
}

// Each routine looked up by name; null where the library does not export it.
struct Routines {
  Routine* at[kRoutineCount] = {};
  explicit Routines(const DynamicLibrary& library);
  // The first name that is missing, or "" if all six are there.
  std::string first_missing() const;
};

// A library file loaded as a host loads it, with its routines looked up.
struct LoadedLibrary {
  explicit LoadedLibrary(const std::string& path) : file(path), library(path), routines(library) {}
  // Why the routines cannot be used, or "" if all six are there.
  std::string problem() const;

  std::string file;
  DynamicLibrary library;
  Routines routines;
};

// The routines of `loaded`, for a program that cannot go on without them: if any is missing it
// prints why, as `program`, and exits with status 1.
const Routines& routines_or_exit(const LoadedLibrary& loaded, const char* program);

}  // namespace tolmarex::host

#endif
