// SPDX-License-Identifier: MIT
// A constant block that writes one slot past its block, for the probe's own test: a routine that
// would crash the probe if it were checked in the probe's own process.  Included ahead of the
// library's source, it takes the place of the real routine's header,
// kinetics/constant_block.h (by its include guard).
#ifndef TOLMAREX_KINETICS_CONSTANT_BLOCK_H
#define TOLMAREX_KINETICS_CONSTANT_BLOCK_H

#include <cstdint>

#include "../../kinetics/reaction_constants.h"

namespace tolmarex {

static void PUGCTHT(const double* /*unused1*/, const double* /*unused2*/, const int64_t* /*nc*/,
                    double* out, const int64_t* n, void* /*extra*/) {
  for (int64_t i = 0; i <= *n; ++i) out[i] = kConstantBlockValue;  // one too many
}

}  // namespace tolmarex

#endif
