// SPDX-License-Identifier: MIT
// The routines of the built library, loaded by its file name and looked up by name.
#include "fuzz_routines.h"

namespace tolmarex::fuzz {

host::Routine* const* routines() {
  static const host::LoadedLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return host::routines_or_exit(loaded, "tolmarex_fuzz_replay").at;
}

}  // namespace tolmarex::fuzz
