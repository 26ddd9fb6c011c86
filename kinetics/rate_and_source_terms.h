// SPDX-License-Identifier: MIT
// Net rate of methylcyclohexane <=> toluene + 3 hydrogen,
//   r = KF c1 - KB c3^3 c2,
// first order in methylcyclohexane forwards, first order in toluene and third order in hydrogen
// backwards, and the source terms NU_i r that follow from it.
//
// The source terms are formed from r itself, not read back from the rate block, so a source
// block that overlaps the rate block still ends as -r, r, 3r, 0 r.  Slots past the fourth belong
// to no component of the reaction and get 0 r, like nitrogen.  r is computed whenever either
// block has room, and the concentrations are read only then.
#ifndef TOLMAREX_KINETICS_RATE_AND_SOURCE_TERMS_H
#define TOLMAREX_KINETICS_RATE_AND_SOURCE_TERMS_H

#include <cstdint>

#include "../numerics/numerics.h"
#include "reaction_constants.h"

namespace tolmarex {

static double net_rate(const double* c) {
  return (KF * c[0]) - ((((KB * c[2]) * c[2]) * c[2]) * c[1]);
}

// Any other sizes.  Kept out of line, so that the usual call's code stays short.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
static void
other_sizes(const double* c, double* source, int64_t k, double* rate, int64_t m) {
  if (k <= 0 && m <= 0) return;
  const double r = net_rate(c);
  for (int64_t j = 0; j < m; ++j) rate[j] = r;
  for (int64_t i = 0; i < k; ++i) source[i] = (i < kComponents ? coefficient(i) : 0.0) * r;
}

static void PUGCTC(const double* /*unused1*/, const double* /*unused2*/, const double* c,
                   const int64_t* /*nc*/, double* source, const int64_t* nsource, double* rate,
                   const int64_t* nrate, void* /*extra*/) {
  const int64_t k = *nsource;
  const int64_t m = *nrate;
  // The usual blocks, four source terms and one rate, in straight-line code.
  if (TOLMAREX_LIKELY(k == kComponents) && TOLMAREX_LIKELY(m == 1)) {
    const double r = net_rate(c);
    rate[0] = r;
    source[0] = coefficient(0) * r;
    source[1] = coefficient(1) * r;
    source[2] = coefficient(2) * r;
    source[3] = coefficient(3) * r;
    return;
  }
  other_sizes(c, source, k, rate, m);
}

}  // namespace tolmarex

#endif
