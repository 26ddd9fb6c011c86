// A deliberately wrong viscosity for the probe's own test: the logarithmic mixing rule instead of
// the arithmetic mean.  Linked into a library that is otherwise the real one.
#include <cmath>

#include "components.h"
#include "property_routines.h"

namespace tolmarex {

void PUGVISC(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
             double* out, void* /*extra*/) {
  double log_mean = 0.0;
  for (int64_t i = 0; i < components_in(*nc); ++i) {
    log_mean += x[i] * (1.0 / *t - 1.0 / VISTO[i]) * VISB[i];
  }
  *out = 0.001 * std::pow(10.0, log_mean);
}

}  // namespace tolmarex
