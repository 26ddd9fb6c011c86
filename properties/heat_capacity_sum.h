// SPDX-License-Identifier: MIT
// The mixture heat capacity sum shared by the heat-capacity and enthalpy routines.
#ifndef TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H
#define TOLMAREX_PROPERTIES_HEAT_CAPACITY_SUM_H

#include <cstdint>

#include "../numerics/target.h"
#include "components.h"

namespace tolmarex {

// Cp(T) in J/(mol K), evaluated nested, ((CPD T + CPC) T + CPB) T + CPA, the order every caller
// relies on: for one component, or for two at once, lane by lane.
template <typename Value>
inline Value heat_capacity_polynomial(Value cpd, Value cpc, Value cpb, Value cpa, Value t) {
  return ((cpd * t + cpc) * t + cpb) * t + cpa;
}

inline double component_heat_capacity(int64_t i, double t) {
  return heat_capacity_polynomial(CPD[i], CPC[i], CPB[i], CPA[i], t);
}

// S = sum of x_i Cp_i(T) in J/(mol K) over the components of the composition, in component order
// from +0.0.  The temperature is read only if there is a component to weigh.
inline double heat_capacity_sum(const double* t, const double* x, int64_t nc) {
#if defined(TOLMAREX_HAS_PAIRS)
  // All four components, the usual call: the polynomials two at a time, each fraction read by a
  // load of its own (target::scalar_load), as a host has just written it; then the same sum.
  if (TOLMAREX_LIKELY(nc >= kComponents)) {
    using target::Pair;
    using target::scalar_load;
    const Pair temperature = {*t, *t};
    const Pair low =
        Pair{scalar_load(x), scalar_load(x + 1)} *
        heat_capacity_polynomial(Pair{CPD[0], CPD[1]}, Pair{CPC[0], CPC[1]}, Pair{CPB[0], CPB[1]},
                                 Pair{CPA[0], CPA[1]}, temperature);
    const Pair high =
        Pair{scalar_load(x + 2), scalar_load(x + 3)} *
        heat_capacity_polynomial(Pair{CPD[2], CPD[3]}, Pair{CPC[2], CPC[3]}, Pair{CPB[2], CPB[3]},
                                 Pair{CPA[2], CPA[3]}, temperature);
    return (((0.0 + low[0]) + low[1]) + high[0]) + high[1];
  }
#endif
  return component_sum(nc, [t, x](int64_t i) { return x[i] * component_heat_capacity(i, *t); });
}

}  // namespace tolmarex

#endif
