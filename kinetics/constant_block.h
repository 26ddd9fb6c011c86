// SPDX-License-Identifier: MIT
// The constant block that accompanies the reaction routine: every slot holds 318.8.  It takes
// any size; zero or less writes nothing.
#ifndef TOLMAREX_KINETICS_CONSTANT_BLOCK_H
#define TOLMAREX_KINETICS_CONSTANT_BLOCK_H

#include <cstdint>

#include "../numerics/numerics.h"
#include "reaction_constants.h"

namespace tolmarex {

static void PUGCTHT(const double* /*unused1*/, const double* /*unused2*/, const int64_t* /*nc*/,
                    double* out, const int64_t* n, void* /*extra*/) {
  const int64_t k = *n;
  if (TOLMAREX_LIKELY(k == 1)) {  // the usual one-slot block, without the loop
    out[0] = kConstantBlockValue;
    return;
  }
  for (int64_t i = 0; i < k; ++i) out[i] = kConstantBlockValue;
}

}  // namespace tolmarex

#endif
