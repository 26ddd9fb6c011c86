// SPDX-License-Identifier: MIT
// Molar heat capacity: the mole-fraction-weighted polynomial heat capacity, J/(mol K) scaled to
// kJ/(mol K).  With no components the sum is +0.0, and the temperature is not read.
#ifndef TOLMAREX_PROPERTIES_HEAT_CAPACITY_H
#define TOLMAREX_PROPERTIES_HEAT_CAPACITY_H

#include <cstdint>

#include "heat_capacity_sum.h"

namespace tolmarex {

static void PUGHCAPMCV(const double* t, const double* /*unused*/, const double* x,
                       const int64_t* nc, double* out, void* /*extra*/) {
  *out = heat_capacity_sum(t, x, *nc) * 0.001;
}

}  // namespace tolmarex

#endif
