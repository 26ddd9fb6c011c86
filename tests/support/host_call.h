// Calls into the loaded library exactly as a simulation host does, with every argument placed so
// that a read or write out of place faults instead of passing unseen.
#ifndef TOLMAREX_TESTS_SUPPORT_HOST_CALL_H
#define TOLMAREX_TESTS_SUPPORT_HOST_CALL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host_routines.h"
#include "tolmarex.h"

namespace tolmarex::test {

// The shape shared by all six exported routines, and their names in the order of the export
// table, as a host declares them; the header's prototypes must match.
using tolmarex::kRoutineNames;
using tolmarex::Routine;
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUAVMOLW)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGCTC)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGCTHT)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGENTHM)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGHCAPMCV)>);
static_assert(std::is_same_v<Routine, decltype(KR47ZD_PUGVISC)>);

// The library under test, loaded once by its file name; fails the test if it or the routine is
// missing.
Routine* routine(const char* name);

// What the routine may touch.  Anything given as std::nullopt lies inside a page with no access.
struct CallLayout {
  std::vector<std::optional<std::vector<double>>> inputs;  // input blocks 1, 2, ...
  std::optional<int64_t> nc;                               // the value of NC
  std::optional<std::vector<int64_t>> ny;                  // the contents of NY
  std::vector<int64_t> outputs;                            // room of each output block, >= 0
  bool outputs_share_start = false;                        // output block 2 starts at block 1
};

struct CallResult {
  std::vector<std::vector<double>> outputs;  // each output block's contents after the call
  std::vector<int64_t> stray_writes;  // positions of Y outside all output blocks that changed
  std::vector<int64_t> ix;            // the positions the call used
  std::vector<int64_t> iy;
};

// Lays out X, Y and the size and position arrays, fills Y with a canary and calls the routine.
// The input blocks are scattered: block 2 lies before block 1 in X, the others after them.  Every
// block and array ends flush against a page with no access, EXTRA points into one, and output
// blocks start as canary, so slots a routine leaves alone are seen as such.
CallResult call(Routine* routine, const CallLayout& layout);

// The canary held by every element of Y that the routine has not written.
inline constexpr std::uint64_t kCanaryBits = 0x7ff4a5a5a5a5a5a5;

}  // namespace tolmarex::test

#endif
