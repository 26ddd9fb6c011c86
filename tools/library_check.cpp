/*
 * Calls each routine of a loaded library on stored cases and compares the written values with
 * stored results. check_library finds each routine by index, check_routine picks the checker for
 * that index, and the checker builds a HostFrame, calls the routine through it and reads the
 * output back. Faults travel as strings, an empty one meaning success, and a checker stops at its
 * first fault. A frame must have its inputs set before call, and its error is looked at before its
 * values.
 */
#include "library_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "binary64.h"
#include "host_routines.h"
#include "reference_cases.h"

namespace tolmarex {

namespace {

using reference::kPropertyCases;
using reference::kReactionCases;

// The bits form a NaN, so untouched slots must be recognised by comparing bits: a NaN never equals
// itself under ==.
constexpr std::uint64_t kCanary = 0x7ff4a5a5a5a5a5a5;
constexpr std::uint64_t kViscosityUlps = 2;

// Hexadecimal floating point shows differences in the last bit that a short decimal form would
// round away.
std::string hex(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// One call laid out as in a host: input blocks at positions 7, 3 and 11 of X among noise, output
// blocks at 5 and 20 of a Y of canaries.  `error` is set if anything else in Y changes.
class HostFrame {
 public:
  HostFrame() : x_(), y_() {
    std::fill(std::begin(x_), std::end(x_), 1e300);
    // Copies the bytes so that no floating-point conversion can alter the pattern.
    for (double& v : y_) std::memcpy(&v, &kCanary, sizeof v);
  }

  void set_temperature(double t) { x_[7 - 1] = t; }
  // Positions count from 1, hence the -1. X holds 24 values, so count must not exceed 14; four
  // values fill positions 11 to 14.
  void set_composition(const double* values, int count) {
    std::memcpy(&x_[11 - 1], values, sizeof(double) * static_cast<std::size_t>(count));
  }

  // Calls with `blocks` input blocks and output blocks of `size1` and `size2` values.
  void call(Routine* routine, int blocks, int64_t nc, int64_t size1, int64_t size2) {
    const int64_t all_inputs[] = {7, 3, 11};
    // A single block means the composition alone, so the index list starts at its third entry, 11.
    // Two blocks give 7 and 3, three give all.
    const int64_t* ix = blocks == 1 ? &all_inputs[2] : all_inputs;
    const int64_t iy[] = {5, 20};
    const int64_t ny[] = {size1, size2};
    routine(x_, &nc, y_, ny, ix, iy, nullptr);
    for (int position = 1; position <= kY; ++position) {
      // Sizes 4 and 1 permit positions 5 to 8 and position 20. A size of 0 makes the range empty,
      // so even its first position must keep the canary.
      const bool in_first = position >= 5 && position < 5 + size1;
      const bool in_second = position >= 20 && position < 20 + size2;
      if (!in_first && !in_second && bits_of(y_[position - 1]) != kCanary) {
        // Later positions overwrite this text, so the highest offending position is the one
        // reported.
        error = "wrote position " + std::to_string(position) + " of Y, outside its output blocks";
      }
    }
  }

  double first(int k) const { return y_[5 - 1 + k]; }
  double second(int k) const { return y_[20 - 1 + k]; }

  std::string error;

 private:
  static constexpr int kY = 32;
  double x_[24];
  double y_[kY];
};

// Compares one written value; returns a description of the fault or "".
std::string compare(double got, double expected, std::uint64_t ulps) {
  // When NaN is expected, any NaN passes whatever its payload, since only NaN-ness is compared.
  const bool same = std::isnan(expected)
                        ? std::isnan(got)
                        : bits_of(got) == bits_of(expected) || ulps_apart(got, expected) <= ulps;
  return same ? std::string() : "wrote " + hex(got) + ", expected " + hex(expected);
}

// An empty fault passes through unchanged, so callers may wrap a result without testing it first.
std::string fault_in(const char* name, const std::string& fault) {
  return fault.empty() ? fault : "case '" + std::string(name) + "': " + fault;
}

// The one-value property routines over the property table: the first fault, or "".
std::string check_property(int index, Routine* routine, int& cases) {
  for (const auto& c : kPropertyCases) {
    // A new frame for each case restores the noise and canaries, so no earlier output can pass for
    // a fresh result.
    HostFrame frame;
    frame.set_temperature(c.t);
    frame.set_composition(c.x, 4);
    frame.call(routine, index == kMolarMass ? 1 : 3, c.nc, 1, 0);
    ++cases;
    // The last arm takes every index not named before it, so another property routine needs its
    // own arm here.
    const double expected = index == kMolarMass      ? c.molar_mass
                            : index == kHeatCapacity ? c.heat_capacity
                            : index == kEnthalpy     ? c.enthalpy
                                                     : c.viscosity;
    const std::uint64_t ulps = index == kViscosity ? kViscosityUlps : 0;
    const std::string fault =
        frame.error.empty() ? compare(frame.first(0), expected, ulps) : frame.error;
    if (!fault.empty()) return fault_in(c.name, fault);
  }
  return std::string();
}

// The reaction routine with four source terms and one rate slot.
std::string check_reaction(Routine* routine, int& cases) {
  for (const auto& c : kReactionCases) {
    // The temperature is not set, so position 7 still holds 1e300 when the routine is called.
    HostFrame frame;
    frame.set_composition(c.c, 3);
    frame.call(routine, 3, 4, 4, 1);
    ++cases;
    // The rate in the second block is compared first; source terms are compared only while no
    // fault has been found.
    std::string fault = frame.error.empty() ? compare(frame.second(0), c.rate, 0) : frame.error;
    for (int i = 0; i < 4 && fault.empty(); ++i) fault = compare(frame.first(i), c.source[i], 0);
    if (!fault.empty()) return fault_in(c.name, fault);
  }
  return std::string();
}

// The constant block, five slots.
std::string check_constant_block(Routine* routine, int& cases) {
  HostFrame frame;
  // Both input blocks point at noise, and each of the five slots must still be 318.8.
  frame.call(routine, 2, 4, 5, 0);
  ++cases;
  std::string fault = frame.error;
  for (int k = 0; k < 5 && fault.empty(); ++k) fault = compare(frame.first(k), 318.8, 0);
  return fault_in("five slots", fault);
}

std::string check_routine(int index, Routine* routine, int& cases) {
  switch (index) {
    case kReaction:
      return check_reaction(routine, cases);
    case kConstantBlock:
      return check_constant_block(routine, cases);
    default:
      return check_property(index, routine, cases);
  }
}

}  // namespace

int check_library(const DynamicLibrary& library, std::FILE* out) {
  const Routines routines(library);
  int passed = 0;
  int failed = 0;
  for (int k = 0; k < kRoutineCount; ++k) {
    // Stays in place when the routine pointer is null, so a missing routine counts as failed
    // without being called.
    std::string fault = "not exported";
    int cases = 0;
    if (routines.at[k] != nullptr) fault = check_routine(k, routines.at[k], cases);
    if (fault.empty()) {
      std::fprintf(out, "%-18s ok      %d reference case%s\n", kRoutineNames[k], cases,
                   cases == 1 ? "" : "s");
      ++passed;
    } else {
      std::fprintf(out, "%-18s FAILED  %s\n", kRoutineNames[k], fault.c_str());
      ++failed;
    }
  }
  std::fprintf(out, "%d passed, %d failed\n", passed, failed);
  return failed;
}

}  // namespace tolmarex
