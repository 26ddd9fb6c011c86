// SPDX-License-Identifier: MIT
// How the numeric routines are built, for the property and the reaction routines alike: never
// with fast-math, and with branch hints for the usual calls.
#ifndef TOLMAREX_PROPERTIES_NUMERICS_H
#define TOLMAREX_PROPERTIES_NUMERICS_H

// The results are fixed to the bit by the order of every operation; fast-math reorders them.
#if defined(__FAST_MATH__)
#error "tolmarex must not be built with fast-math"
#endif

// The compiler lays the hinted path out as the straight line through the routine.
#if defined(__GNUC__)
#define TOLMAREX_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define TOLMAREX_LIKELY(condition) (condition)
#endif

#endif
