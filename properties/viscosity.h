// SPDX-License-Identifier: MIT
// Viscosity: the mole-fraction-weighted arithmetic mean of the component viscosities
// mu_i = 10^((1/T - 1/VISTO_i) VISB_i) in mPa s, scaled to Pa s.  At T = VISTO_i the exponent is
// exactly zero, so mu_i is exactly 1 mPa s.  With no components the temperature is not read.
// The power is the platform math library's pow(), the one numerics/target.h chooses.
#ifndef TOLMAREX_PROPERTIES_VISCOSITY_H
#define TOLMAREX_PROPERTIES_VISCOSITY_H

#include <cstdint>

#include "../numerics/target.h"
#include "components.h"

namespace tolmarex {

static void PUGVISC(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
                    double* out, void* /*extra*/) {
  const int64_t n = *nc;
  if (n <= 0) {
    *out = 0.0;
    return;
  }
  const double inverse_t = 1.0 / *t;
  const double s = component_sum(n, [inverse_t, x](int64_t i) {
    return x[i] * target::power(10.0, (inverse_t - 1.0 / VISTO[i]) * VISB[i]);
  });
  *out = 0.001 * s;
}

}  // namespace tolmarex

#endif
