// SPDX-License-Identifier: MIT
// Verifies a library file against built-in reference results, for a user who has just received it.
#ifndef TOLMAREX_PROBE_LIBRARY_CHECK_H
#define TOLMAREX_PROBE_LIBRARY_CHECK_H

#include <cstdio>
#include <string>

#include "routines.h"

namespace tolmarex::probe {

// What the check of one routine found: fault is "" if it passed, else what it did wrong.
struct RoutineCheck {
  std::string fault;
  int cases = 0;  // reference cases it was called with
};

// Checks one routine, in this process: it gives the reference bits (the viscosity within this
// target's ulps of glibc's pow()), and writes every slot of its output blocks and nothing outside
// them.  Each call runs in the host frame, so that a read or write out of place faults here.
RoutineCheck check_routine(host::RoutineIndex index, host::Routine* routine);

// Checks every routine of the library file at `path`, each in a child process of its own that
// loads the file itself, so that a routine that crashes or never returns is named and the check
// goes on; a child is stopped after `seconds`.  Names the library exports besides the routines,
// which fail the check too.  Prints a line per routine, then "N passed, M failed"; returns M.
int check_library(const std::string& path, double seconds, std::FILE* out);

// The child's side of check_library where the probe starts itself (Windows): checks routine
// `index` of the file at `path` and prints the result for the parent.  Returns the exit status.
int check_one_routine_for_parent(const std::string& path, int index);

}  // namespace tolmarex::probe

#endif
