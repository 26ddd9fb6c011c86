// SPDX-License-Identifier: MIT
// A deliberately wrong viscosity for the probe's own test: the logarithmic mixing rule instead of
// the arithmetic mean.  Included ahead of the library's source, it takes the place of the real
// routine's header, properties/viscosity.h (by its include guard), so that the library is otherwise
// the real one.
#ifndef TOLMAREX_PROPERTIES_VISCOSITY_H
#define TOLMAREX_PROPERTIES_VISCOSITY_H

#include <cmath>
#include <cstdint>

#include "../../properties/components.h"

namespace tolmarex {

static void PUGVISC(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
                    double* out, void* /*extra*/) {
  const double log_mean = component_sum(
      *nc, [t, x](int64_t i) { return x[i] * (1.0 / *t - 1.0 / VISTO[i]) * VISB[i]; });
  *out = 0.001 * std::pow(10.0, log_mean);
}

}  // namespace tolmarex

#endif
