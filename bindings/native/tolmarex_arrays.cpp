// SPDX-License-Identifier: MIT
// The loops of tolmarex_arrays.h.  Each share of the points is laid out once, as a host lays out
// its arrays: X holds the temperature at 1 and the fractions from 3, and only what changes from
// one point to the next is written again.  The result goes straight into the caller's array.
#define TOLMAREX_ARRAYS_BUILDING
#include "tolmarex_arrays.h"

#include "shares.h"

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

// How many threads n points run on, for a `threads` of the caller's (see the header).
int64_t shares(int64_t n, int64_t threads) {
  const int64_t most = n / TOLMAREX_ARRAYS_LEAST_POINTS_PER_THREAD;
  if (most < 2 || threads == 1) return 1;
  int64_t count = threads == TOLMAREX_ARRAYS_EVERY_CPU ? tolmarex::arrays::process_cpus() : threads;
  if (count > most) count = most;
  return count < TOLMAREX_ARRAYS_MOST_THREADS ? count : TOLMAREX_ARRAYS_MOST_THREADS;
}

// One call of a one-value routine for every point of a share.  Each share lays out an X of its
// own, so that threads share nothing they write but their own results.
struct PropertyPoints {
  tolmarex_routine* routine;
  bool reads_t;
  const double* t;
  int64_t t_step;
  const double* x;
  int64_t x_step;
  int64_t nc;
  double* y;
};

void property_share(const void* context, int64_t first, int64_t end) {
  const PropertyPoints& p = *static_cast<const PropertyPoints*>(context);
  double xs[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const int64_t positions[3] = {p.reads_t ? 1 : 3, 2, 3};
  const int64_t nc = p.nc;
  const int64_t ny = 1;
  const int64_t iy = 1;
  for (int64_t j = 0; j < nc; ++j) xs[2 + j] = p.x[j];
  if (p.reads_t) xs[0] = p.t[0];
  for (int64_t k = first; k < end; ++k) {
    if (p.reads_t && p.t_step != 0) xs[0] = p.t[k * p.t_step];
    if (p.x_step != 0) {
      for (int64_t j = 0; j < nc; ++j) xs[2 + j] = p.x[k * p.x_step + j];
    }
    p.routine(xs, &nc, p.y + k, &ny, positions, &iy, nullptr);
  }
}

struct ReactionPoints {
  tolmarex_routine* routine;
  const double* c;
  int64_t c_step;
  double* rate;
  double* source;
};

void reaction_share(const void* context, int64_t first, int64_t end) {
  const ReactionPoints& p = *static_cast<const ReactionPoints*>(context);
  double xs[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  const int64_t nc = 4;
  const int64_t ny[2] = {4, 1};
  const int64_t ix[3] = {1, 2, 3};
  const int64_t iy[2] = {1, 5};
  double y[5];
  for (int64_t k = first; k < end; ++k) {
    for (int64_t j = 0; j < 3; ++j) xs[2 + j] = p.c[k * p.c_step + j];
    p.routine(xs, &nc, y, ny, ix, iy, nullptr);
    if (p.rate != nullptr) p.rate[k] = y[4];
    if (p.source != nullptr) {
      for (int64_t j = 0; j < 4; ++j) p.source[4 * k + j] = y[j];
    }
  }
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
                             int64_t x_step, int64_t nc, double* y, int64_t y_length, int64_t n,
                             int64_t threads) {
  const bool reads_t = composition_first == 0;
  if (nc < 1 || nc > 4 || !within(x_length, n, x_step, nc) || !within(y_length, n, 1, 1) ||
      (reads_t && !within(t_length, n, t_step, 1)) || threads < 0) {
    return TOLMAREX_ARRAYS_OUTSIDE;
  }
  if (n == 0) return TOLMAREX_ARRAYS_DONE;
  const PropertyPoints points{routine, reads_t, t, t_step, x, x_step, nc, y};
  tolmarex::arrays::run_shares(property_share, &points, n, shares(n, threads));
  return TOLMAREX_ARRAYS_DONE;
}

int tolmarex_arrays_reaction(tolmarex_routine* routine, const double* c, int64_t c_length,
                             int64_t c_step, double* rate, int64_t rate_length, double* source,
                             int64_t source_length, int64_t n, int64_t threads) {
  if (!within(c_length, n, c_step, 3) || (rate != nullptr && !within(rate_length, n, 1, 1)) ||
      (source != nullptr && !within(source_length, n, 4, 4)) || threads < 0) {
    return TOLMAREX_ARRAYS_OUTSIDE;
  }
  if (n == 0) return TOLMAREX_ARRAYS_DONE;
  const ReactionPoints points{routine, c, c_step, rate, source};
  tolmarex::arrays::run_shares(reaction_share, &points, n, shares(n, threads));
  return TOLMAREX_ARRAYS_DONE;
}

}  // extern "C"
