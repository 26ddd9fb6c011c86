// SPDX-License-Identifier: MIT
// A library that exports only the mean molar mass, for the probe's test of a missing export.
#include <cstdint>

#if defined(_WIN32)
#define EXPORT __declspec(dllexport)
#else
#define EXPORT __attribute__((visibility("default")))
#endif

extern "C" EXPORT void KR47ZD_PUAVMOLW(const double*, const int64_t*, double* Y, const int64_t*,
                                       const int64_t*, const int64_t* IY, void*) {
  Y[IY[0] - 1] = 0.0;
}
