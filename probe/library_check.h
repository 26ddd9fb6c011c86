// SPDX-License-Identifier: MIT
// Verifies a library file against built-in reference results, for a user who has just received it.
#ifndef TOLMAREX_PROBE_LIBRARY_CHECK_H
#define TOLMAREX_PROBE_LIBRARY_CHECK_H

#include <cstdio>

#include "dynamic_library.h"

namespace tolmarex::probe {

// Checks each of the six routines: exported, giving the reference bits (viscosity exact with
// glibc's pow(), and within 2 ulp with another platform's), writing every slot of its output blocks
// and nothing outside them. Each call runs in the host frame, so a read out of place faults. Prints
// a line per routine, then "N passed, M failed"; returns M.
int check_library(const host::DynamicLibrary& library, std::FILE* out);

}  // namespace tolmarex::probe

#endif
