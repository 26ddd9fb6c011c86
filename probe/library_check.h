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

// What a child process does with the library file: load it and look the routines up
// (kLoadPart), or check routine `part` (0 to kRoutineCount - 1) in the host frame.
inline constexpr int kLoadPart = -1;

// The library file as a child process found it when it loaded it.
struct LoadCheck {
  enum Outcome {
    kLoaded,      // it loaded; `exported` says which routines it exports
    kCannotLoad,  // the system refused it; `text` says why, as the system tells it
    kFault        // its load-time code crashed or never returned; `text` says which
  };
  Outcome outcome = kFault;
  std::string text;
  bool exported[host::kRoutineCount] = {};
};

// Loads the library file at `path` in a child process, stopped after `seconds`, so that load-time
// code that crashes or never returns is named and cannot reach the probe.
LoadCheck load_in_child(const std::string& path, double seconds);

// Checks every routine that `load` found exported, each in a child process of its own that loads
// the file itself, so that a routine that crashes or never returns is named and the check goes
// on; a child is stopped after `seconds`.  Names the library exports besides the routines, which
// fail the check too.  Prints a line per routine, then "N passed, M failed"; returns M.  If the
// load was a fault, prints that alone and checks nothing else.
int check_library(const std::string& path, const LoadCheck& load, double seconds, std::FILE* out);

// The child's side of load_in_child and check_library where the probe starts itself (Windows):
// does `part` with the file at `path` and prints the result for the parent.  Returns the exit
// status.
int check_part_for_parent(const std::string& path, int part);

}  // namespace tolmarex::probe

#endif
