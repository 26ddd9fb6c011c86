// SPDX-License-Identifier: MIT
// Every choice the library makes for a particular compiler, C library or processor, in one place.
// A target not named here takes the plain standard-library path, so the library builds for any
// target; the tools and tests know their targets in cmake/TolmarexTargets.cmake.
#ifndef TOLMAREX_NUMERICS_TARGET_H
#define TOLMAREX_NUMERICS_TARGET_H

#include <cmath>

// Where pow() comes from.
//
// glibc 2.29 gave pow() a new symbol version, without the old SVID error handling around the
// same computation; a library bound to it does not load on older systems (RHEL 8, Debian 10).
// The first version of each platform, which every glibc keeps, gives the same values.
#if defined(__GLIBC__) && defined(__x86_64__)
__asm__(".symver pow, pow@GLIBC_2.2.5");
#elif defined(__GLIBC__) && defined(__aarch64__)
__asm__(".symver pow, pow@GLIBC_2.17");
#endif

// MinGW-w64 links pow() statically from its support library, an x87 routine whose last bits
// follow the caller's x87 precision control, so a host that runs with 53-bit precision would get
// other viscosities.  The C runtime DLL's pow() does not depend on it: bind to that import.
#if defined(__MINGW32__)
extern "C" __declspec(dllimport) double tolmarex_crt_pow(double, double) __asm__("pow");
#endif

// The compiler lays the hinted path out as the straight line through the routine.
#if defined(__GNUC__)
#define TOLMAREX_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define TOLMAREX_LIKELY(condition) (condition)
#endif

namespace tolmarex::target {

// base raised to exponent, by the pow() chosen above.
inline double power(double base, double exponent) {
#if defined(__MINGW32__)
  return tolmarex_crt_pow(base, exponent);
#else
  return std::pow(base, exponent);
#endif
}

// v, handed over so that the optimiser cannot see its value: an empty asm statement on the
// register v lives in, or elsewhere a round trip through the stack.
inline double opaque(double v) {
#if defined(__GNUC__) && defined(__x86_64__)
  __asm__("" : "+x"(v));
#elif defined(__GNUC__) && defined(__aarch64__)
  __asm__("" : "+w"(v));
#else
  volatile double in_memory = v;
  v = in_memory;
#endif
  return v;
}

// The value at p, read by a load of its own, never merged with its neighbour's into one wider
// load.  A host writes X value by value just before each call, and a 16-byte load over two
// 8-byte stores still in flight cannot take its value from them: it waits until both have
// reached the cache, which costs a call twice its time.  The empty asm keeps the value apart.
inline double scalar_load(const double* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
  return opaque(*p);
#else
  return *p;
#endif
}

// Two binary64 values in one SSE2 or NEON register, where GCC and Clang offer them: arithmetic on
// a pair is the same IEEE operation on each lane, so a sum of pairs keeps every bit.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
#define TOLMAREX_HAS_PAIRS 1
using Pair = double __attribute__((vector_size(16)));
#endif

}  // namespace tolmarex::target

#endif
