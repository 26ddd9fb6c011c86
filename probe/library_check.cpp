// SPDX-License-Identifier: MIT
#include "library_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

using reference::kViscosityUlps;

std::string hex(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// Compares one written value; returns a description of the fault or "".
std::string compare(double got, double expected, std::uint64_t ulps) {
  if (host::matches(got, expected, ulps)) return std::string();
  return "wrote " + hex(got) + ", expected " + hex(expected);
}

// What went wrong with the blocks of a call, whatever the values: "" if nothing.
std::string block_fault(const CallResult& r) {
  if (!r.stray_writes.empty()) {
    return "wrote position " + std::to_string(r.stray_writes[0]) +
           " of Y, outside its output blocks";
  }
  if (!r.unwritten.empty()) {
    return "left position " + std::to_string(r.unwritten[0]) +
           " of Y, in an output block, unwritten";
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
      case host::kReaction:
        return reaction();
      case host::kConstantBlock:
        return constant_block();
      default:
        return property();
    }
  }

  int cases() const { return cases_; }

 private:
  CallResult call(const Arguments& a) {
    ++cases_;
    return frame_.call(routine_, host::strict_layout(index_, a));
  }

  // The one-value property routines over the property table.
  std::string property() {
    for (const auto& c : kPropertyCases) {
      Arguments a;
      a.t = c.t;
      a.nc = c.nc;
      std::copy(std::begin(c.x), std::end(c.x), a.x);
      const CallResult r = call(a);
      const double expected = index_ == host::kMolarMass      ? c.molar_mass
                              : index_ == host::kHeatCapacity ? c.heat_capacity
                              : index_ == host::kEnthalpy     ? c.enthalpy
                                                              : c.viscosity;
      const std::uint64_t ulps = index_ == host::kViscosity ? kViscosityUlps : 0;
      std::string fault = block_fault(r);
      if (fault.empty()) fault = compare(r.outputs[0][0], expected, ulps);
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

int check_library(const host::DynamicLibrary& library, std::FILE* out) {
  const host::Routines routines(library);
  int passed = 0;
  int failed = 0;
  for (int k = 0; k < host::kRoutineCount; ++k) {
    std::string fault = "not exported";
    int cases = 0;
    if (routines.at[k] != nullptr) {
      Checker checker(static_cast<RoutineIndex>(k), routines.at[k]);
      fault = checker.run();
      cases = checker.cases();
    }
    if (fault.empty()) {
      std::fprintf(out, "%-18s ok      %d reference case%s\n", host::kRoutineNames[k], cases,
                   cases == 1 ? "" : "s");
      ++passed;
    } else {
      std::fprintf(out, "%-18s FAILED  %s\n", host::kRoutineNames[k], fault.c_str());
      ++failed;
    }
  }
  std::fprintf(out, "%d passed, %d failed\n", passed, failed);
  return failed;
}

}  // namespace tolmarex::probe
