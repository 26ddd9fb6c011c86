// SPDX-License-Identifier: MIT
// A viscosity that never returns, for the probe's own test: the check must end within its time
// limit and name the routine.  Included ahead of the library's source, it takes the place of the
// real routine's header, properties/viscosity.h (by its include guard).
#ifndef TOLMAREX_PROPERTIES_VISCOSITY_H
#define TOLMAREX_PROPERTIES_VISCOSITY_H

#include <cstdint>

namespace tolmarex {

static void PUGVISC(const double* /*t*/, const double* /*unused*/, const double* /*x*/,
                    const int64_t* /*nc*/, double* /*out*/, void* /*extra*/) {
  volatile int spinning = 1;  // each read is a side effect: the loop stays
  while (spinning != 0) {
  }
}

}  // namespace tolmarex

#endif
