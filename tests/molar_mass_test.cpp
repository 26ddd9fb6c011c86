// SPDX-License-Identifier: MIT
// Mean molar mass, through the exported KR47ZD_PUAVMOLW.
#include <gtest/gtest.h>

#include <random>

#include "bits.h"
#include "library_under_test.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

using reference::PropertyCase;

class MolarMass : public testing::TestWithParam<PropertyCase> {};

TEST_P(MolarMass, WritesTheExactSumIntoItsOneSlot) {
  const PropertyCase& c = GetParam();
  const CallResult r =
      call(routine(kMolarMass), strict_layout(kMolarMass, property_arguments(c.t, c.nc, c.x)));
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(as_bits(r.outputs[0]), as_bits({c.molar_mass}));
  EXPECT_TRUE(r.stray_writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, MolarMass, testing::ValuesIn(reference::kPropertyCases),
                         reference::CaseName());

// Doubling every fraction doubles every product and partial sum exactly, so the result doubles
// to the bit; fractions are taken as given, never normalised.
TEST(MolarMassProperty, ScalesExactlyWithTheFractions) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    const double x[4] = {fraction(random), fraction(random), fraction(random), fraction(random)};
    const double doubled[4] = {2 * x[0], 2 * x[1], 2 * x[2], 2 * x[3]};
    const int64_t nc = 1 + trial % 4;
    const double once = one_value(kMolarMass, property_arguments(0.0, nc, x));
    const double twice = one_value(kMolarMass, property_arguments(0.0, nc, doubled));
    ASSERT_EQ(Bits(twice), Bits(2 * once)) << "NC " << nc << ", trial " << trial;
  }
}

}  // namespace
}  // namespace tolmarex::test
