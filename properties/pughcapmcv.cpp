// Molar heat capacity: the mole-fraction-weighted polynomial heat capacity, J/(mol K) scaled to
// kJ/(mol K).  With no components the sum is 0 and the temperature is not read.
#include "../interface/likely.h"
#include "heat_capacity_sum.h"
#include "property_routines.h"

namespace tolmarex {

void PUGHCAPMCV(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
                double* out, void* /*extra*/) {
  if (TOLMAREX_LIKELY(*nc >= kComponents)) {  // all four components, the usual call
    *out = heat_capacity_sum(*t, x, kComponents) * 0.001;
    return;
  }
  const int64_t n = components_in(*nc);
  *out = n > 0 ? heat_capacity_sum(*t, x, n) * 0.001 : 0.0;
}

}  // namespace tolmarex
