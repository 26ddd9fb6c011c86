#include "host_routines.h"

namespace tolmarex {

Routines::Routines(const DynamicLibrary& library) {
  for (int k = 0; k < kRoutineCount; ++k) {
    at[k] = reinterpret_cast<Routine*>(library.symbol(kRoutineNames[k]));
  }
}

std::string Routines::first_missing() const {
  for (int k = 0; k < kRoutineCount; ++k) {
    if (at[k] == nullptr) return kRoutineNames[k];
  }
  return std::string();
}

double molar_mass(Routine* routine, int64_t nc, const double* x) {
  const int64_t ix[] = {1}, iy[] = {1}, ny[] = {1};
  double y[1] = {0.0};
  routine(x, &nc, y, ny, ix, iy, nullptr);
  return y[0];
}

double property_at(Routine* routine, double t, int64_t nc, const double* x) {
  // X = T, an unused second block, then the fractions.
  const double xs[] = {t, 0.0, x[0], x[1], x[2], x[3]};
  const int64_t ix[] = {1, 2, 3}, iy[] = {1}, ny[] = {1};
  double y[1] = {0.0};
  routine(xs, &nc, y, ny, ix, iy, nullptr);
  return y[0];
}

ReactionTerms reaction_terms(Routine* routine, const double* c) {
  // X = two unused blocks, then c1, c2, c3; Y = four source terms, then the rate.
  const double xs[] = {0.0, 0.0, c[0], c[1], c[2]};
  const int64_t nc = 4, ix[] = {1, 2, 3}, iy[] = {1, 5}, ny[] = {4, 1};
  double y[5] = {};
  routine(xs, &nc, y, ny, ix, iy, nullptr);
  return {y[4], {y[0], y[1], y[2], y[3]}};
}

double constant_block(Routine* routine) {
  const double xs[] = {0.0, 0.0};
  const int64_t nc = 4, ix[] = {1, 2}, iy[] = {1}, ny[] = {1};
  double y[1] = {0.0};
  routine(xs, &nc, y, ny, ix, iy, nullptr);
  return y[0];
}

}  // namespace tolmarex
