// The reaction routines behind the exported adapters; none of them is exported.
#ifndef TOLMAREX_KINETICS_REACTION_ROUTINES_H
#define TOLMAREX_KINETICS_REACTION_ROUTINES_H

#include <cstdint>

namespace tolmarex {

// Net reaction rate into each of the *nrate slots of `rate`, and the source terms NU_i r into
// the *nsource slots of `source`.
void PUGCTC(const double* unused1, const double* unused2, const double* c, const int64_t* nc,
            double* source, const int64_t* nsource, double* rate, const int64_t* nrate,
            void* extra);

// The constant block: *n slots of 318.8.
void PUGCTHT(const double* unused1, const double* unused2, const int64_t* nc, double* out,
             const int64_t* n, void* extra);

}  // namespace tolmarex

#endif
