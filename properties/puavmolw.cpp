// Mean molar mass: sum of x_i MW_i, in g/mol.  The fractions are taken as given, so fractions
// that do not add up to 1 scale the result proportionally.
#include "../interface/likely.h"
#include "components.h"
#include "property_routines.h"

namespace tolmarex {

namespace {

double molar_mass_sum(const double* x, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s = s + x[i] * MW[i];
  return s;
}

}  // namespace

void PUAVMOLW(const double* x, const int64_t* nc, double* out, void* /*extra*/) {
  // All four components, the usual call: the loop's length is known, and it is unrolled.
  if (TOLMAREX_LIKELY(*nc >= kComponents)) {
    *out = molar_mass_sum(x, kComponents);
    return;
  }
  *out = molar_mass_sum(x, components_in(*nc));
}

}  // namespace tolmarex
