// SPDX-License-Identifier: MIT
#include "floor_routines.h"

using namespace tolmarex::bench;  // NOLINT(google-build-using-namespace): the helpers above

extern "C" {

void floor_molar_mass(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                      const int64_t* IY, void*) {
  Y[IY[0] - 1] = molar_mass(X + (IX[0] - 1));
}

void floor_heat_capacity(const double* X, const int64_t*, double* Y, const int64_t*,
                         const int64_t* IX, const int64_t* IY, void*) {
  Y[IY[0] - 1] = cp_sum(X[IX[0] - 1], X + (IX[2] - 1)) * 0.001;
}

void floor_enthalpy(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                    const int64_t* IY, void*) {
  const double t = X[IX[0] - 1];
  Y[IY[0] - 1] = (cp_sum(t, X + (IX[2] - 1)) * 0.001) * (t - 273.15);
}

void floor_viscosity(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                     const int64_t* IY, void*) {
  Y[IY[0] - 1] = viscosity(X[IX[0] - 1], X + (IX[2] - 1));
}

void floor_reaction(const double* X, const int64_t*, double* Y, const int64_t*, const int64_t* IX,
                    const int64_t* IY, void*) {
  const double r = rate(X + (IX[2] - 1));
  Y[IY[1] - 1] = r;
  source_terms(r, Y + (IY[0] - 1));
}

void floor_constant_block(const double*, const int64_t*, double* Y, const int64_t*, const int64_t*,
                          const int64_t* IY, void*) {
  Y[IY[0] - 1] = tolmarex::kConstantBlockValue;
}

}  // extern "C"
