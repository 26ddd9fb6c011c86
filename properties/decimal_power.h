// SPDX-License-Identifier: MIT
// 10 raised to a power, through the platform's own math library (see target.h for which pow()).
#ifndef TOLMAREX_PROPERTIES_DECIMAL_POWER_H
#define TOLMAREX_PROPERTIES_DECIMAL_POWER_H

#include "target.h"

namespace tolmarex {

inline double decimal_power(double exponent) {
  return target::power(10.0, exponent);
}

}  // namespace tolmarex

#endif
