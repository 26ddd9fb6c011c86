// The argument layouts of the routine families, with nothing readable that the routine must not
// read.
#ifndef TOLMAREX_TESTS_SUPPORT_LAYOUTS_H
#define TOLMAREX_TESTS_SUPPORT_LAYOUTS_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host_call.h"

namespace tolmarex::test {

// The fractions a routine may read for `nc`: none for a count of zero or less, at most four.
inline std::vector<double> fractions_read(int64_t nc, const double* x) {
  const int64_t n = std::clamp<int64_t>(nc, 0, 4);
  return std::vector<double>(x, x + n);
}

// Mean molar mass: the composition, one output value, NY not read.
inline CallLayout molar_mass_layout(int64_t nc, const double* x) {
  std::optional<std::vector<double>> composition;
  if (nc > 0) composition = fractions_read(nc, x);
  return {{composition}, nc, std::nullopt, {1}};
}

// Heat capacity, enthalpy and viscosity: temperature, an unread block, the composition, one
// output value, NY not read.  The temperature is unreadable when the routine must not need it.
inline CallLayout property_layout(double t, int64_t nc, const double* x, bool reads_temperature) {
  std::optional<std::vector<double>> temperature;
  if (reads_temperature) temperature = std::vector<double>{t};
  std::optional<std::vector<double>> composition;
  if (nc > 0) composition = fractions_read(nc, x);
  return {{temperature, std::nullopt, composition}, nc, std::nullopt, {1}};
}

}  // namespace tolmarex::test

#endif
