/* SPDX-License-Identifier: MIT */
/* The public header as a plain C host sees it: the declarations compile, have the shape of the
 * argument block, and declare every routine of the table. */
#include "tolmarex.h"

typedef void routine(const double*, const int64_t*, double*, const int64_t*, const int64_t*,
                     const int64_t*, void*);

routine* const tolmarex_routines[] = {
#define TOLMAREX_ROUTINE(ordinal, key, exported, ...) exported,
#include "../interface/routines.inc"
#undef TOLMAREX_ROUTINE
};
