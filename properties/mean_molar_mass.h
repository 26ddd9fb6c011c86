// SPDX-License-Identifier: MIT
// Mean molar mass: sum of x_i MW_i, in g/mol.  The fractions are taken as given, so fractions
// that do not add up to 1 scale the result proportionally.
#ifndef TOLMAREX_PROPERTIES_MEAN_MOLAR_MASS_H
#define TOLMAREX_PROPERTIES_MEAN_MOLAR_MASS_H

#include <cstdint>

#include "components.h"

namespace tolmarex {

static void PUAVMOLW(const double* x, const int64_t* nc, double* out, void* /*extra*/) {
  *out = component_sum(*nc, [x](int64_t i) { return x[i] * MW[i]; });
}

}  // namespace tolmarex

#endif
