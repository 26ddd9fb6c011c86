// SPDX-License-Identifier: MIT
// binary64 values by their bits: shared by everything that checks results.
#ifndef TOLMAREX_HOST_BINARY64_H
#define TOLMAREX_HOST_BINARY64_H

#include <cstdint>
#include <cstring>

namespace tolmarex::host {

inline std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Steps of one unit in the last place between two finite values of the same sign.
inline std::uint64_t ulps_apart(double a, double b) {
  const std::uint64_t x = bits_of(a) & ~(std::uint64_t{1} << 63);
  const std::uint64_t y = bits_of(b) & ~(std::uint64_t{1} << 63);
  return x > y ? x - y : y - x;
}

// Whether `got` is the expected result: a NaN for a NaN (whose sign and payload platforms may
// make differently), and otherwise the same bits, or, where `ulps` allows, a value of the same
// sign at most that many units in the last place away.
inline bool matches(double got, double expected, std::uint64_t ulps) {
  if (expected != expected) return got != got;
  if (bits_of(got) == bits_of(expected)) return true;
  const bool same_sign = (bits_of(got) >> 63) == (bits_of(expected) >> 63);
  return ulps > 0 && got == got && same_sign && ulps_apart(got, expected) <= ulps;
}

}  // namespace tolmarex::host

#endif
