// SPDX-License-Identifier: MIT
// Tables of inputs and the exact results a correct library gives for them, computed apart from
// the library by reference/reference_values.py.
#ifndef TOLMAREX_TESTS_REFERENCE_CASES_H
#define TOLMAREX_TESTS_REFERENCE_CASES_H

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace tolmarex::reference {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// How far a viscosity may lie from the table.  The table's viscosities went through glibc's pow(),
// so with glibc (Linux x86-64 and aarch64) they are exact to the bit.  Elsewhere (Windows'
// msvcrt.dll) pow() may round differently in the last place: the suite allows 2 ulp there and
// prints how far the platform's pow() actually is, over the table and the grid.  The figure is
// this target's entry in cmake/TolmarexTargets.cmake.
inline constexpr std::uint64_t kViscosityUlps = TOLMAREX_VISCOSITY_ULPS;

// One composition and temperature, with what each property routine writes for it.
struct PropertyCase {
  const char* name;
  double t;    // K
  int64_t nc;  // NC as passed; only the first min(NC, 4) fractions are read
  double x[4];
  double molar_mass;     // g/mol
  double heat_capacity;  // kJ/(mol K)
  double enthalpy;       // kJ/mol
  double viscosity;      // Pa s, through this machine's pow()
};

// The viscosity in Pa s at T for four fractions, through this machine's pow().
struct ViscosityCase {
  double t;
  double x[4];
  double viscosity;
};

// Concentrations c1, c2, c3, with the rate and the four source terms.
struct ReactionCase {
  const char* name;
  double c[3];
  double rate;
  double source[4];
};

#include "reference_cases.inc"

// Test names and messages show a case by its name.
inline void PrintTo(const PropertyCase& c, std::ostream* os) {
  *os << c.name;
}
inline void PrintTo(const ReactionCase& c, std::ostream* os) {
  *os << c.name;
}

// A case's name as a test name may spell it: letters and digits, the rest as underscores.
inline std::string identifier(const char* name) {
  std::string id = name;
  for (char& ch : id) {
    const bool alnum =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alnum) ch = '_';
  }
  return id;
}

struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return identifier(info.param.name);
  }
};

}  // namespace tolmarex::reference

#endif
