// The property routines behind the exported adapters.  Each takes the addresses of exactly the
// blocks and sizes it uses; none of them is exported.
#ifndef TOLMAREX_PROPERTIES_PROPERTY_ROUTINES_H
#define TOLMAREX_PROPERTIES_PROPERTY_ROUTINES_H

#include <cstdint>

namespace tolmarex {

// Mean molar mass in g/mol.
void PUAVMOLW(const double* x, const int64_t* nc, double* out, void* extra);

// Molar heat capacity in kJ/(mol K); `unused` is the host's second input block.
void PUGHCAPMCV(const double* t, const double* unused, const double* x, const int64_t* nc,
                double* out, void* extra);

// Molar enthalpy relative to 273.15 K in kJ/mol.
void PUGENTHM(const double* t, const double* unused, const double* x, const int64_t* nc,
              double* out, void* extra);

// Viscosity in Pa s.
void PUGVISC(const double* t, const double* unused, const double* x, const int64_t* nc, double* out,
             void* extra);

}  // namespace tolmarex

#endif
