// Molar enthalpy relative to 273.15 K: the heat capacity at T times (T - 273.15), in kJ/mol.
// It is deliberately not the integral of Cp from 273.15 K.  The temperature is always read, so
// with no components the result is a zero carrying the sign of T - 273.15 (NaN for NaN).
#include "../interface/likely.h"
#include "heat_capacity_sum.h"
#include "property_routines.h"

namespace tolmarex {

void PUGENTHM(const double* t, const double* /*unused*/, const double* x, const int64_t* nc,
              double* out, void* /*extra*/) {
  const double temperature = *t;
  const int64_t n = TOLMAREX_LIKELY(*nc >= kComponents) ? kComponents : components_in(*nc);
  const double s = heat_capacity_sum(temperature, x, n);
  *out = (s * 0.001) * (temperature - 273.15);
}

}  // namespace tolmarex
