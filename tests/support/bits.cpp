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

std::uint64_t ulps_apart(double a, double b) {
  const std::uint64_t x = bits_of(a) & ~(std::uint64_t{1} << 63);
  const std::uint64_t y = bits_of(b) & ~(std::uint64_t{1} << 63);
  return x > y ? x - y : y - x;
}

}  // namespace tolmarex::test
