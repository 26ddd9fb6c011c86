// binary64 values compared and printed by their bits.
#ifndef TOLMAREX_TESTS_SUPPORT_BITS_H
#define TOLMAREX_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

namespace tolmarex::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

// A value that equals another only if every bit does; prints as a hexadecimal float.
struct Bits {
  std::uint64_t bits;
  Bits(double v) : bits(bits_of(v)) {}  // NOLINT: implicit on purpose, for tables of doubles
  friend bool operator==(Bits a, Bits b) { return a.bits == b.bits; }
  friend bool operator!=(Bits a, Bits b) { return a.bits != b.bits; }
  friend std::ostream& operator<<(std::ostream& os, Bits b);
};

std::vector<Bits> as_bits(const std::vector<double>& values);

// Steps of one unit in the last place between two finite values of the same sign.
std::uint64_t ulps_apart(double a, double b);

}  // namespace tolmarex::test

#endif
