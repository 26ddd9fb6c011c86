// SPDX-License-Identifier: MIT
#include "bits.h"

#include <cstdio>

namespace tolmarex::test {

std::ostream& operator<<(std::ostream& os, Bits b) {
  char text[64];
  std::snprintf(text, sizeof text, "%a [%016llx]", from_bits(b.bits),
                static_cast<unsigned long long>(b.bits));
  return os << text;
}

std::vector<Bits> as_bits(const std::vector<double>& values) {
  return std::vector<Bits>(values.begin(), values.end());
}

}  // namespace tolmarex::test
