// SPDX-License-Identifier: MIT
// Molar enthalpy relative to 273.15 K: the heat capacity at T times (T - 273.15), in kJ/mol.
// It is deliberately not the integral of Cp from 273.15 K.  The temperature is always read, so
// with no components the result is a zero carrying the sign of T - 273.15 (NaN for NaN).
#ifndef TOLMAREX_PROPERTIES_ENTHALPY_H
#define TOLMAREX_PROPERTIES_ENTHALPY_H

#include <cstdint>

#include "heat_capacity_sum.h"

namespace tolmarex {

static void PUGENTHM(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
                     double* out, void* /*extra*/) {
  const double temperature = *t;
  *out = (heat_capacity_sum(&temperature, x, *nc) * 0.001) * (temperature - 273.15);
}

}  // namespace tolmarex

#endif
