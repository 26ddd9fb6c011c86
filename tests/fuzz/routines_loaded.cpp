// The routines of the built library, loaded by its file name and looked up by name.
#include <cstdio>
#include <cstdlib>

#include "dynamic_library.h"
#include "fuzz_routines.h"

namespace tolmarex::fuzz {

Routine* const* routines() {
  static const DynamicLibrary library(TOLMAREX_LIBRARY_PATH);
  static const Routines found(library);
  if (!library.loaded() || !found.first_missing().empty()) {
    std::fprintf(stderr, "cannot use %s: %s\n", TOLMAREX_LIBRARY_PATH,
                 library.loaded() ? found.first_missing().c_str() : library.error().c_str());
    std::exit(1);
  }
  return found.at;
}

}  // namespace tolmarex::fuzz
