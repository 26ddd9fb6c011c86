// SPDX-License-Identifier: MIT
// Hosts built by other compilers run with the x87 precision control at 53 bits (0x027F), MinGW's
// start-up code leaves it at 64 bits (0x037F).  Results must not depend on which: a pow() that
// computes on the x87 stack would round differently under each.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bits.h"
#include "fp_control.h"
#include "library_under_test.h"

namespace tolmarex::test {
namespace {

#if defined(TOLMAREX_TEST_X86_FP_CONTROL)

// Every property routine over a grid of temperatures and compositions, under one control word.
std::vector<Bits> results_under(std::uint16_t word) {
  const double compositions[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0},           {0, 0, 1, 0},
                                    {0, 0, 0, 1}, {0.25, 0.05, 0.6, 0.1}, {0.4, 0.3, 0.2, 0.1}};
  const RoutineIndex routines[] = {kViscosity, kHeatCapacity, kEnthalpy};
  for (const RoutineIndex r : routines) routine(r);  // loaded before the control word changes

  const std::uint16_t saved = x87_control();
  set_x87_control(word);
  std::vector<Bits> results;
  for (const RoutineIndex r : routines) {
    for (const auto& x : compositions) {
      for (int step = 0; step <= 60; ++step) {
        const double t = 250.0 + 12.5 * step;
        results.push_back(one_value(r, property_arguments(t, 4, x)));
      }
    }
  }
  set_x87_control(saved);
  return results;
}

TEST(X87Precision, ResultsDoNotDependOnTheHostsPrecisionControl) {
  const std::vector<Bits> as_started = results_under(x87_control());
  EXPECT_EQ(results_under(0x027F), as_started) << "53-bit precision control";
  EXPECT_EQ(results_under(0x037F), as_started) << "64-bit precision control";
}

#else

TEST(X87Precision, ResultsDoNotDependOnTheHostsPrecisionControl) {
  GTEST_SKIP() << "no x87 unit on this processor";
}

#endif

}  // namespace
}  // namespace tolmarex::test
