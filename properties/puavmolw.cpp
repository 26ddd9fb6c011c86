// Mean molar mass: sum of x_i MW_i, in g/mol.  The fractions are taken as given, so fractions
// that do not add up to 1 scale the result proportionally.
#include "../interface/likely.h"
#include "components.h"
#include "property_routines.h"

namespace tolmarex {

void PUAVMOLW(const double* x, const int64_t* nc, double* out, void* /*extra*/) {
  // All four components, the usual call: the same sum in the same order, unrolled.
  if (TOLMAREX_LIKELY(*nc >= kComponents)) {
    *out = (((0.0 + x[0] * MW[0]) + x[1] * MW[1]) + x[2] * MW[2]) + x[3] * MW[3];
    return;
  }
  const int64_t n = components_in(*nc);
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s = s + x[i] * MW[i];
  *out = s;
}

}  // namespace tolmarex
