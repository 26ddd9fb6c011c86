// SPDX-License-Identifier: MIT
// The exported routines as a host knows them, from the table of routines
// (interface/routines.inc): the shape of every one, their names and blocks in the order of the
// export table, and the routines of a loaded library.  The blocks each routine has are laid out
// by strict_layout (host_frame.h).
#ifndef TOLMAREX_HOST_ROUTINES_H
#define TOLMAREX_HOST_ROUTINES_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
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
#define TOLMAREX_ROUTINE(ordinal, key, exported, ...) \
  static_assert(std::is_same_v<Routine, decltype(exported)>, #exported);
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE

// Each routine, in the order of the export table: the enumerator is its ordinal less one.  A
// switch over the routines has a case for each and no default, so that the compiler names every
// switch that a new routine must be decided in.
enum class RoutineIndex {
#define TOLMAREX_ROUTINE(ordinal, key, ...) k##key,
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
#define TOLMAREX_ROUTINE(ordinal, key, ...) \
  inline constexpr RoutineIndex k##key = RoutineIndex::k##key;
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE

// Every routine, for loops over them.
inline constexpr RoutineIndex kAllRoutines[] = {
#define TOLMAREX_ROUTINE(ordinal, key, ...) RoutineIndex::k##key,
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
inline constexpr int kRoutineCount = static_cast<int>(std::size(kAllRoutines));

constexpr int index_of(RoutineIndex routine) {
  return static_cast<int>(routine);
}
#define TOLMAREX_ROUTINE(ordinal, key, ...) static_assert(index_of(k##key) == (ordinal)-1);
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE

// What the table says of a routine's blocks.
struct RoutineBlocks {
  std::size_t inputs;   // input blocks, read or not
  std::size_t outputs;  // output blocks
  bool reads_nc;        // NC, the size of the composition
  std::size_t sizes;    // entries of NY it reads, NY(1) ... NY(sizes): the other sizes it reads
};

namespace routine_table {
constexpr bool same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}
// How many strings a parenthesised list of the table holds, and how many of them are `wanted`.
constexpr std::size_t count(std::initializer_list<const char*> strings) {
  return strings.size();
}
constexpr std::size_t count(std::initializer_list<const char*> strings, const char* wanted) {
  std::size_t n = 0;
  for (const char* s : strings) n += same(s, wanted) ? 1 : 0;
  return n;
}
}  // namespace routine_table

#define TOLMAREX_STRINGS(...) \
  { __VA_ARGS__ }
// Indexed by index_of(), like every table of the routines: each sized by its initialiser, and
// checked against kRoutineCount.
inline constexpr const char* kRoutineNames[] = {
#define TOLMAREX_ROUTINE(ordinal, key, exported, ...) #exported,
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
static_assert(std::size(kRoutineNames) == kRoutineCount);
inline constexpr const char* kInnerNames[] = {
#define TOLMAREX_ROUTINE(ordinal, key, exported, inner, ...) #inner,
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
static_assert(std::size(kInnerNames) == kRoutineCount);
inline constexpr RoutineBlocks kRoutineBlocks[] = {
#define TOLMAREX_ROUTINE(ordinal, key, exported, inner, computes, unit, inputs, outputs, sizes)   \
  {routine_table::count(TOLMAREX_STRINGS inputs), routine_table::count(TOLMAREX_STRINGS outputs), \
   routine_table::count(TOLMAREX_STRINGS sizes, "NC") == 1,                                       \
   routine_table::count(TOLMAREX_STRINGS sizes) -                                                 \
       routine_table::count(TOLMAREX_STRINGS sizes, "NC")},
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
static_assert(std::size(kRoutineBlocks) == kRoutineCount);
#undef TOLMAREX_STRINGS

// The most input and output blocks that any routine has: the host frame has room for them.
constexpr std::size_t most_blocks(bool inputs) {
  std::size_t most = 0;
  for (const RoutineBlocks& b : kRoutineBlocks) {
    const std::size_t n = inputs ? b.inputs : b.outputs;
    most = n > most ? n : most;
  }
  return most;
}
inline constexpr std::size_t kMostInputBlocks = most_blocks(true);
inline constexpr std::size_t kMostOutputBlocks = most_blocks(false);

constexpr const char* name_of(RoutineIndex routine) {
  return kRoutineNames[index_of(routine)];
}

// The number of fractions a routine reads for a composition count of `nc`: none for zero or less,
// and no more than the four components that exist.
inline int64_t fractions_read(int64_t nc) {
  return nc <= 0 ? 0 : nc < 4 ? nc : 4;
}

// Each routine looked up by name; null where the library does not export it.
struct Routines {
  Routine* at[kRoutineCount] = {};
  explicit Routines(const DynamicLibrary& library);
  Routine* operator[](RoutineIndex routine) const { return at[index_of(routine)]; }
  // The first name that is missing, or "" if all are there.
  std::string first_missing() const;
};

// A library file loaded as a host loads it, with its routines looked up.
struct LoadedLibrary {
  explicit LoadedLibrary(const std::string& path) : file(path), library(path), routines(library) {}
  // Why the routines cannot be used, or "" if all are there.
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
