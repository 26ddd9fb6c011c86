// SPDX-License-Identifier: MIT
// The exported routines.  Each one only turns the host's 1-based positions into the addresses of
// its blocks and hands them, with the sizes it needs, to the routine that does the work.  Nothing
// is validated: positions and counts are the host's to get right.
//
// This is the library's one translation unit: the inner routines are defined in their headers
// with internal linkage, so that each is compiled with its adapter and inlined into it.
#include <cstdint>

#include "../include/tolmarex.h"
#include "../kinetics/constant_block.h"
#include "../kinetics/rate_and_source_terms.h"
#include "../properties/enthalpy.h"
#include "../properties/heat_capacity.h"
#include "../properties/mean_molar_mass.h"
#include "../properties/viscosity.h"
#include "export.h"
#include "package_note.h"

namespace {

// Address of the block that starts at `positions[k - 1]`, a 1-based position in `array`.
template <typename T>
T* block(T* array, const int64_t* positions, int k) {
  return array + (positions[k - 1] - 1);
}

}  // namespace

using tolmarex::PUAVMOLW;
using tolmarex::PUGCTC;
using tolmarex::PUGCTHT;
using tolmarex::PUGENTHM;
using tolmarex::PUGHCAPMCV;
using tolmarex::PUGVISC;

extern "C" {

TOLMAREX_EXPORT void KR47ZD_PUAVMOLW(const double* X, const int64_t* NC, double* Y,
                                     const int64_t* /*NY*/, const int64_t* IX, const int64_t* IY,
                                     void* EXTRA) {
  PUAVMOLW(block(X, IX, 1), NC, block(Y, IY, 1), EXTRA);
}

TOLMAREX_EXPORT void KR47ZD_PUGCTC(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                                   const int64_t* IX, const int64_t* IY, void* EXTRA) {
  PUGCTC(block(X, IX, 1), block(X, IX, 2), block(X, IX, 3), NC, block(Y, IY, 1), &NY[0],
         block(Y, IY, 2), &NY[1], EXTRA);
}

TOLMAREX_EXPORT void KR47ZD_PUGCTHT(const double* X, const int64_t* NC, double* Y,
                                    const int64_t* NY, const int64_t* IX, const int64_t* IY,
                                    void* EXTRA) {
  PUGCTHT(block(X, IX, 1), block(X, IX, 2), NC, block(Y, IY, 1), &NY[0], EXTRA);
}

TOLMAREX_EXPORT void KR47ZD_PUGENTHM(const double* X, const int64_t* NC, double* Y,
                                     const int64_t* /*NY*/, const int64_t* IX, const int64_t* IY,
                                     void* EXTRA) {
  PUGENTHM(block(X, IX, 1), block(X, IX, 2), block(X, IX, 3), NC, block(Y, IY, 1), EXTRA);
}

TOLMAREX_EXPORT void KR47ZD_PUGHCAPMCV(const double* X, const int64_t* NC, double* Y,
                                       const int64_t* /*NY*/, const int64_t* IX, const int64_t* IY,
                                       void* EXTRA) {
  PUGHCAPMCV(block(X, IX, 1), block(X, IX, 2), block(X, IX, 3), NC, block(Y, IY, 1), EXTRA);
}

TOLMAREX_EXPORT void KR47ZD_PUGVISC(const double* X, const int64_t* NC, double* Y,
                                    const int64_t* /*NY*/, const int64_t* IX, const int64_t* IY,
                                    void* EXTRA) {
  PUGVISC(block(X, IX, 1), block(X, IX, 2), block(X, IX, 3), NC, block(Y, IY, 1), EXTRA);
}

}  // extern "C"
