// SPDX-License-Identifier: MIT
#include "library_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "binary64.h"
#include "host_frame.h"
#include "reference_cases.h"
#include "routines.h"

namespace tolmarex::probe {

namespace {

using host::Arguments;
using host::CallResult;
using host::HostFrame;
using host::RoutineIndex;
using reference::kPropertyCases;
using reference::kReactionCases;
using reference::PropertyCase;

using reference::kViscosityUlps;

// A value as a reader takes it in: the shortest decimal that reads back as it, and its bits.
std::string shown(double v) {
  char decimal[40];
  char bits[24];
  // The shortest of %.15g, %.16g and %.17g that reads back as v.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(decimal, sizeof decimal, "%.*g", digits, v);
    if (std::strtod(decimal, nullptr) == v) break;
  }
  std::snprintf(bits, sizeof bits, "0x%016llx", static_cast<unsigned long long>(host::bits_of(v)));
  return std::string(decimal) + " (" + bits + ")";
}

// Compares one written value; returns a description of the fault or "".
std::string compare(double got, double expected, std::uint64_t ulps) {
  if (host::matches(got, expected, ulps)) return std::string();
  return "wrote " + shown(got) + ", expected " + shown(expected);
}

// What went wrong with the blocks of a call, whatever the values: "" if nothing.  Positions are
// the host's, Y(1) being the first element of Y.
std::string block_fault(const CallResult& r) {
  if (!r.stray_writes.empty()) {
    return "wrote Y(" + std::to_string(r.stray_writes[0]) + "), outside its output blocks";
  }
  if (!r.unwritten.empty()) {
    return "left Y(" + std::to_string(r.unwritten[0]) + "), in an output block, unwritten";
  }
  return std::string();
}

std::string fault_in(const char* name, const std::string& fault) {
  return fault.empty() ? fault : "case '" + std::string(name) + "': " + fault;
}

class Checker {
 public:
  Checker(RoutineIndex index, host::Routine* routine) : index_(index), routine_(routine) {}

  // The first fault over the routine's reference cases, or "".
  std::string run() {
    switch (index_) {
      case host::kMolarMass:
        return property(&PropertyCase::molar_mass, 0);
      case host::kHeatCapacity:
        return property(&PropertyCase::heat_capacity, 0);
      case host::kEnthalpy:
        return property(&PropertyCase::enthalpy, 0);
      case host::kViscosity:
        return property(&PropertyCase::viscosity, kViscosityUlps);
      case host::kReaction:
        return reaction();
      case host::kConstantBlock:
        return constant_block();
    }
    return "has no reference check";  // not reached: every routine has its case
  }

  int cases() const { return cases_; }

 private:
  CallResult call(const Arguments& a) {
    ++cases_;
    return frame_.call(routine_, host::strict_layout(index_, a));
  }

  // A one-value property routine over the property table: `expected` is its column, matched
  // within `ulps`.
  std::string property(double PropertyCase::*expected, std::uint64_t ulps) {
    for (const auto& c : kPropertyCases) {
      Arguments a;
      a.t = c.t;
      a.nc = c.nc;
      std::copy(std::begin(c.x), std::end(c.x), a.x);
      const CallResult r = call(a);
      std::string fault = block_fault(r);
      if (fault.empty()) fault = compare(r.outputs[0][0], c.*expected, ulps);
      if (!fault.empty()) return fault_in(c.name, fault);
    }
    return std::string();
  }

  // The reaction routine with four source terms and one rate slot.
  std::string reaction() {
    for (const auto& c : kReactionCases) {
      Arguments a;
      std::copy(std::begin(c.c), std::end(c.c), a.x);
      a.ny[0] = 4;
      a.ny[1] = 1;
      const CallResult r = call(a);
      std::string fault = block_fault(r);
      if (fault.empty()) fault = compare(r.outputs[1][0], c.rate, 0);
      for (int i = 0; i < 4 && fault.empty(); ++i) fault = compare(r.outputs[0][i], c.source[i], 0);
      if (!fault.empty()) return fault_in(c.name, fault);
    }
    return std::string();
  }

  // The constant block, five slots.
  std::string constant_block() {
    Arguments a;
    a.ny[0] = 5;
    const CallResult r = call(a);
    std::string fault = block_fault(r);
    for (int k = 0; k < 5 && fault.empty(); ++k) fault = compare(r.outputs[0][k], 318.8, 0);
    return fault_in("five slots", fault);
  }

  RoutineIndex index_;
  host::Routine* routine_;
  HostFrame frame_;
  int cases_ = 0;
};

}  // namespace

RoutineCheck check_routine(RoutineIndex index, host::Routine* routine) {
  if (routine == nullptr) return {"not exported", 0};
  Checker checker(index, routine);
  std::string fault = checker.run();
  return {fault, checker.cases()};
}

}  // namespace tolmarex::probe
