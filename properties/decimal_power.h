// SPDX-License-Identifier: MIT
// 10 raised to a power, through the platform's own math library.
#ifndef TOLMAREX_PROPERTIES_DECIMAL_POWER_H
#define TOLMAREX_PROPERTIES_DECIMAL_POWER_H

#include <cmath>

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
// glibc 2.29 gave pow() a new symbol version, without the old SVID error handling around the
// same computation; a library bound to it does not load on older systems (RHEL 8, Debian 10).
// The first version of each platform, which every glibc keeps, gives the same values.
#if defined(__x86_64__)
__asm__(".symver pow, pow@GLIBC_2.2.5");
#else
__asm__(".symver pow, pow@GLIBC_2.17");
#endif
#endif

#if defined(__MINGW32__)
// MinGW-w64 links pow() statically from its support library, an x87 routine whose last bits
// follow the caller's x87 precision control, so a host that runs with 53-bit precision would get
// other viscosities.  The C runtime DLL's pow() does not depend on it: bind to that import.
extern "C" __declspec(dllimport) double tolmarex_crt_pow(double, double) __asm__("pow");
#endif

namespace tolmarex {

inline double decimal_power(double exponent) {
#if defined(__MINGW32__)
  return tolmarex_crt_pow(10.0, exponent);
#else
  return std::pow(10.0, exponent);
#endif
}

}  // namespace tolmarex

#endif
