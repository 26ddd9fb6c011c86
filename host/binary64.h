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

}  // namespace tolmarex::host

#endif
