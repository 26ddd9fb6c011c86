// The mixture heat capacity sum shared by the heat-capacity and enthalpy routines.
#ifndef TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H
#define TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H

#include <cstdint>

#include "components.h"

namespace tolmarex {

// S = sum of x_i Cp_i(T) in J/(mol K) over the first n components, in component order from 0.0.
// Cp_i is evaluated nested, ((CPD T + CPC) T + CPB) T + CPA, the order every caller relies on.
inline double heat_capacity_sum(double t, const double* x, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double cp = ((CPD[i] * t + CPC[i]) * t + CPB[i]) * t + CPA[i];
    s = s + x[i] * cp;
  }
  return s;
}

}  // namespace tolmarex

#endif
