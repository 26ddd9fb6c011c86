// SPDX-License-Identifier: MIT
// A tolmarex_arrays of another version of its declarations, for the C# binding's test: its
// tolmarex_arrays_interface gives 2, the version before threads, whose loops take no count of
// them, or, built with TOLMAREX_ARRAYS_UNVERSIONED, is missing, as in the first version.  Its
// names take other arguments there, so a binding must call none of them: each ends the process.
#include <cstdlib>

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

#if !defined(TOLMAREX_ARRAYS_UNVERSIONED)
STAND_IN_EXPORT int tolmarex_arrays_interface() {
  return 2;
}
#endif

STAND_IN_EXPORT void tolmarex_arrays_first_outside() {
  std::abort();
}

STAND_IN_EXPORT void tolmarex_arrays_property() {
  std::abort();
}

STAND_IN_EXPORT void tolmarex_arrays_reaction() {
  std::abort();
}
