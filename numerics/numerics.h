// SPDX-License-Identifier: MIT
// How the numeric routines are built, for the property and the reaction routines alike: never
// with fast-math, and with branch hints for the usual calls (target.h).
#ifndef TOLMAREX_NUMERICS_NUMERICS_H
#define TOLMAREX_NUMERICS_NUMERICS_H

// The results are fixed to the bit by the order of every operation; fast-math reorders them.
#if defined(__FAST_MATH__)
#error "tolmarex must not be built with fast-math"
#endif

#include "target.h"  // TOLMAREX_LIKELY

#endif
