// SPDX-License-Identifier: MIT
#include "routines.h"

#include <cstdio>
#include <cstdlib>

namespace tolmarex::host {

Routines::Routines(const DynamicLibrary& library) {
  for (int k = 0; k < kRoutineCount; ++k) {
    at[k] =
        library.loaded() ? reinterpret_cast<Routine*>(library.symbol(kRoutineNames[k])) : nullptr;
  }
}

std::string Routines::first_missing() const {
  for (int k = 0; k < kRoutineCount; ++k) {
    if (at[k] == nullptr) return kRoutineNames[k];
  }
  return std::string();
}

std::string LoadedLibrary::problem() const {
  if (!library.loaded()) return "cannot load " + file + ": " + library.error();
  const std::string missing = routines.first_missing();
  return missing.empty() ? missing : file + " does not export " + missing;
}

const Routines& routines_or_exit(const LoadedLibrary& loaded, const char* program) {
  const std::string problem = loaded.problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    std::exit(1);
  }
  return loaded.routines;
}

}  // namespace tolmarex::host
