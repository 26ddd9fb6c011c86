// SPDX-License-Identifier: MIT
// The loops of tolmarex_arrays.h.  Each call is laid out once, as a host lays out its arrays:
// X holds the temperature at 1 and the fractions from 3, and only what changes from one point to
// the next is written again.  The result goes straight into the caller's array.
#define TOLMAREX_ARRAYS_BUILDING
#include "tolmarex_arrays.h"

namespace {

bool outside(double v, double lowest, bool strict) {
  // Not finite: NaN fails every comparison, and v - v is NaN for an infinity.
  if (!(v - v == 0.0)) return true;
  return strict ? !(v > lowest) : !(v >= lowest);
}

// Whether n points, each `width` values from k * step, lie within `length` values: the last
// starts at (n - 1) * step, which is compared by division so that no product can overflow.
bool within(int64_t length, int64_t n, int64_t step, int64_t width) {
  if (n < 0 || step < 0) return false;
  if (n == 0) return true;
  if (length < width) return false;
  return step == 0 || (n - 1) <= (length - width) / step;
}

}  // namespace

extern "C" {

int tolmarex_arrays_interface(void) {
  return TOLMAREX_ARRAYS_INTERFACE;
}

int64_t tolmarex_arrays_first_outside(const double* v, int64_t length, int64_t n, int64_t step,
                                      double lowest, int strict) {
  if (!within(length, n, step, 1)) return TOLMAREX_ARRAYS_OUTSIDE;
  for (int64_t k = 0; k < n; ++k) {
    if (outside(v[k * step], lowest, strict != 0)) return k;
  }
  return n;
}

int tolmarex_arrays_property(tolmarex_routine* routine, int composition_first, const double* t,
                             int64_t t_length, int64_t t_step, const double* x, int64_t x_length,
                             int64_t x_step, int64_t nc, double* y, int64_t y_length, int64_t n) {
  const bool reads_t = composition_first == 0;
  if (nc < 1 || nc > 4 || !within(x_length, n, x_step, nc) || !within(y_length, n, 1, 1) ||
      (reads_t && !within(t_length, n, t_step, 1))) {
    return TOLMAREX_ARRAYS_OUTSIDE;
  }
  if (n == 0) return TOLMAREX_ARRAYS_DONE;
  double xs[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const int64_t positions[3] = {reads_t ? 1 : 3, 2, 3};
  const int64_t ny = 1;
  const int64_t iy = 1;
  for (int64_t j = 0; j < nc; ++j) xs[2 + j] = x[j];
  if (reads_t) xs[0] = t[0];
  for (int64_t k = 0; k < n; ++k) {
    if (reads_t && t_step != 0) xs[0] = t[k * t_step];
    if (x_step != 0) {
      for (int64_t j = 0; j < nc; ++j) xs[2 + j] = x[k * x_step + j];
    }
    routine(xs, &nc, y + k, &ny, positions, &iy, nullptr);
  }
  return TOLMAREX_ARRAYS_DONE;
}

int tolmarex_arrays_reaction(tolmarex_routine* routine, const double* c, int64_t c_length,
                             int64_t c_step, double* rate, int64_t rate_length, double* source,
                             int64_t source_length, int64_t n) {
  if (!within(c_length, n, c_step, 3) || (rate != nullptr && !within(rate_length, n, 1, 1)) ||
      (source != nullptr && !within(source_length, n, 4, 4))) {
    return TOLMAREX_ARRAYS_OUTSIDE;
  }
  double xs[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  const int64_t nc = 4;
  const int64_t ny[2] = {4, 1};
  const int64_t ix[3] = {1, 2, 3};
  const int64_t iy[2] = {1, 5};
  double y[5];
  for (int64_t k = 0; k < n; ++k) {
    for (int64_t j = 0; j < 3; ++j) xs[2 + j] = c[k * c_step + j];
    routine(xs, &nc, y, ny, ix, iy, nullptr);
    if (rate != nullptr) rate[k] = y[4];
    if (source != nullptr) {
      for (int64_t j = 0; j < 4; ++j) source[4 * k + j] = y[j];
    }
  }
  return TOLMAREX_ARRAYS_DONE;
}

}  // extern "C"
