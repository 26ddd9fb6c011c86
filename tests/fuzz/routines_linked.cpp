// SPDX-License-Identifier: MIT
// The routines linked into the fuzzer, with the exported names a host looks up.
#include <iterator>

#include "fuzz_routines.h"
#include "tolmarex.h"

namespace tolmarex::fuzz {

host::Routine* const* routines() {
  static host::Routine* const linked[] = {KR47ZD_PUAVMOLW, KR47ZD_PUGCTC,     KR47ZD_PUGCTHT,
                                          KR47ZD_PUGENTHM, KR47ZD_PUGHCAPMCV, KR47ZD_PUGVISC};
  static_assert(std::size(linked) == host::kRoutineCount, "one entry for each routine");
  return linked;
}

}  // namespace tolmarex::fuzz
