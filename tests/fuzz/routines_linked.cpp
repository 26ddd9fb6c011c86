// SPDX-License-Identifier: MIT
// The routines linked into the fuzzer, with the exported names a host looks up.
#include <iterator>

#include "fuzz_routines.h"
#include "tolmarex.h"

namespace tolmarex::fuzz {

host::Routine* const* routines() {
  static host::Routine* const linked[] = {
#define TOLMAREX_ROUTINE(ordinal, key, exported, ...) exported,
#include "../../interface/routines.inc"
#undef TOLMAREX_ROUTINE
  };
  static_assert(std::size(linked) == host::kRoutineCount, "one entry for each routine");
  return linked;
}

}  // namespace tolmarex::fuzz
