// SPDX-License-Identifier: MIT
// The mixture heat capacity sum shared by the heat-capacity and enthalpy routines.
#ifndef TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H
#define TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H

#include <cstdint>

#include "components.h"

namespace tolmarex {

// Cp_i(T) in J/(mol K), evaluated nested, ((CPD T + CPC) T + CPB) T + CPA, the order every caller
// relies on.
inline double component_heat_capacity(int64_t i, double t) {
  return ((CPD[i] * t + CPC[i]) * t + CPB[i]) * t + CPA[i];
}

// S = sum of x_i Cp_i(T) in J/(mol K) over the components of the composition.  The temperature
// is read only if there is a component to weigh.
inline double heat_capacity_sum(const double* t, const double* x, int64_t nc) {
  return component_sum(nc, [t, x](int64_t i) { return x[i] * component_heat_capacity(i, *t); });
}

}  // namespace tolmarex

#endif
