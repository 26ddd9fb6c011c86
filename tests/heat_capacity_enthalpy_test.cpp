// SPDX-License-Identifier: MIT
// Molar heat capacity and enthalpy, through KR47ZD_PUGHCAPMCV and KR47ZD_PUGENTHM.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "bits.h"
#include "library_under_test.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

using reference::PropertyCase;

double heat_capacity(double t, int64_t nc, const double* x) {
  return one_value(kHeatCapacity, property_arguments(t, nc, x));
}

double enthalpy(double t, int64_t nc, const double* x) {
  return one_value(kEnthalpy, property_arguments(t, nc, x));
}

class HeatCapacityAndEnthalpy : public testing::TestWithParam<PropertyCase> {};

// With no components the heat capacity must not even read T, which then lies on a page with no
// access; the enthalpy always reads it.
TEST_P(HeatCapacityAndEnthalpy, WriteTheExactValues) {
  const PropertyCase& c = GetParam();
  EXPECT_EQ(Bits(heat_capacity(c.t, c.nc, c.x)), Bits(c.heat_capacity));
  const double h = enthalpy(c.t, c.nc, c.x);
  if (std::isnan(c.enthalpy)) {
    EXPECT_TRUE(std::isnan(h)) << h;
  } else {
    EXPECT_EQ(Bits(h), Bits(c.enthalpy));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HeatCapacityAndEnthalpy,
                         testing::ValuesIn(reference::kPropertyCases), reference::CaseName());

// The enthalpy is the heat capacity at T times (T - 273.15), the same multiplication on the same
// rounded value, so it is equal to the bit; it is not an integral of the heat capacity.
TEST(EnthalpyProperty, IsTheHeatCapacityTimesTheTemperatureDifference) {
  std::mt19937_64 random(1222);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  std::uniform_real_distribution<double> kelvin(150.0, 1500.0);
  for (int trial = 0; trial < 200; ++trial) {
    const double x[4] = {fraction(random), fraction(random), fraction(random), fraction(random)};
    const double t = kelvin(random);
    const int64_t nc = 1 + trial % 4;
    ASSERT_EQ(Bits(enthalpy(t, nc, x)), Bits(heat_capacity(t, nc, x) * (t - 273.15)))
        << "T " << t << ", NC " << nc;
  }
}

// At the reference temperature the enthalpy vanishes; below it, with a positive heat capacity,
// it is negative.
TEST(EnthalpyProperty, IsZeroAtTheReferenceAndNegativeBelowIt) {
  const double compositions[][4] = {
      {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0.25, 0.05, 0.6, 0.1}};
  for (const auto& x : compositions) {
    EXPECT_EQ(enthalpy(273.15, 4, x), 0.0);
    for (double t : {273.0, 200.0, 100.0}) {
      ASSERT_GT(heat_capacity(t, 4, x), 0.0);
      EXPECT_LT(enthalpy(t, 4, x), 0.0) << t;
    }
  }
}

}  // namespace
}  // namespace tolmarex::test
