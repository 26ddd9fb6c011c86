// SPDX-License-Identifier: MIT
// binary64 values compared and printed by their bits.
#ifndef TOLMAREX_TESTS_SUPPORT_BITS_H
#define TOLMAREX_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "binary64.h"

namespace tolmarex::test {

using host::bits_of;
using host::from_bits;
using host::ulps_apart;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value that equals another only if every bit does; prints as a hexadecimal float.
struct Bits {
  std::uint64_t bits;
  // cppcheck-suppress noExplicitConstructor
  Bits(double v) : bits(bits_of(v)) {}  // NOLINT: implicit on purpose, for tables of doubles
  friend bool operator==(Bits a, Bits b) { return a.bits == b.bits; }
  friend bool operator!=(Bits a, Bits b) { return a.bits != b.bits; }
  friend std::ostream& operator<<(std::ostream& os, Bits b);
};

std::vector<Bits> as_bits(const std::vector<double>& values);

}  // namespace tolmarex::test

#endif
