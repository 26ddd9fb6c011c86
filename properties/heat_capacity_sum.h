// The mixture heat capacity sum shared by the heat-capacity and enthalpy routines.
#ifndef TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H
#define TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H

#include <cstdint>

#include "../interface/likely.h"
#include "components.h"

namespace tolmarex {

// S = sum of x_i Cp_i(T) in J/(mol K) over the first n components, in component order from 0.0.
// Cp_i is evaluated nested, ((CPD T + CPC) T + CPB) T + CPA, the order every caller relies on.
inline double component_heat_capacity(int64_t i, double t) {
  return ((CPD[i] * t + CPC[i]) * t + CPB[i]) * t + CPA[i];
}

inline double heat_capacity_sum(double t, const double* x, int64_t n) {
  // All four components, the usual call: a loop of known length, which the compiler unrolls and
  // may run two components at a time; each product and the sum keep their order.
  if (TOLMAREX_LIKELY(n == kComponents)) {
    double s = 0.0;
    for (int64_t i = 0; i < kComponents; ++i) s = s + x[i] * component_heat_capacity(i, t);
    return s;
  }
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    s = s + x[i] * component_heat_capacity(i, t);
  }
  return s;
}

}  // namespace tolmarex

#endif
