/* SPDX-License-Identifier: MIT */
/* The public header as a plain C host sees it: the declarations compile and have the shape of
 * the argument block. */
#include "tolmarex.h"

typedef void routine(const double*, const int64_t*, double*, const int64_t*, const int64_t*,
                     const int64_t*, void*);

routine* const tolmarex_routines[] = {
    KR47ZD_PUAVMOLW, KR47ZD_PUGCTC,     KR47ZD_PUGCTHT,
    KR47ZD_PUGENTHM, KR47ZD_PUGHCAPMCV, KR47ZD_PUGVISC,
};
