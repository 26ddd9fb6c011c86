// Verifies a library file against built-in reference results, for a user who has just received it.
#ifndef TOLMAREX_TOOLS_LIBRARY_CHECK_H
#define TOLMAREX_TOOLS_LIBRARY_CHECK_H

#include <cstdio>

#include "dynamic_library.h"

namespace tolmarex {

// Checks each of the six routines: exported, giving the reference bits (viscosity within 2 ulp,
// for the platform's pow()), and writing nothing outside its output blocks.  Prints a line per
// routine, then "N passed, M failed"; returns M.
int check_library(const DynamicLibrary& library, std::FILE* out);

}  // namespace tolmarex

#endif
