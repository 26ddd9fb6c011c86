// Viscosity, through KR47ZD_PUGVISC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

#include "bits.h"
#include "library_under_test.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

using reference::PropertyCase;

// Where pow() takes part, platforms' math libraries may round differently in the last place.
constexpr std::uint64_t kPowUlps = 2;

// The viscosity reference temperatures, at which each component has exactly 1 mPa s.
constexpr double kVisto[4] = {271.58, 255.24, 5.39, 46.14};
constexpr double kPure[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

double viscosity(double t, int64_t nc, const double* x) {
  return one_value(kViscosity, property_arguments(t, nc, x));
}

class Viscosity : public testing::TestWithParam<PropertyCase> {};

TEST_P(Viscosity, MatchesTheReference) {
  const PropertyCase& c = GetParam();
  const double mu = viscosity(c.t, c.nc, c.x);
  if (c.nc <= 0) {
    EXPECT_EQ(Bits(mu), Bits(0.0)) << "no components: exactly 0, T unread";
  } else {
    EXPECT_LE(ulps_apart(mu, c.viscosity), kPowUlps)
        << Bits(mu) << " against " << Bits(c.viscosity);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Viscosity, testing::ValuesIn(reference::kPropertyCases),
                         reference::CaseName());

// Over a grid of temperatures and compositions, how this platform's pow() compares with that of
// the machine that computed the table; the count is printed for the platform notes.
TEST(ViscosityProperty, StaysWithinTwoUlpOfTheReferenceOverAGrid) {
  std::size_t differing = 0;
  std::uint64_t widest = 0;
  for (const auto& c : reference::kViscosityGrid) {
    const std::uint64_t apart = ulps_apart(viscosity(c.t, 4, c.x), c.viscosity);
    EXPECT_LE(apart, kPowUlps) << c.t << " K";
    differing += apart != 0;
    widest = std::max(widest, apart);
  }
  std::printf("viscosity grid: %zu of %zu differ from the reference, by at most %llu ulp\n",
              differing, std::size(reference::kViscosityGrid),
              static_cast<unsigned long long>(widest));
}

// The exponent is exactly zero at VISTO, whatever pow() does elsewhere: 1 mPa s, written as the
// binary64 nearest 0.001 Pa s.
TEST(ViscosityProperty, IsExactlyOneMillipascalSecondAtVisto) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Bits(viscosity(kVisto[i], 4, kPure[i])), Bits(0.001)) << "component " << i + 1;
  }
}

// Every VISB is positive: a component is thinner than 1 mPa s above its VISTO, thicker below,
// and thins as the temperature rises.
TEST(ViscosityProperty, FallsWithTemperatureThroughOneMillipascalSecond) {
  for (int i = 0; i < 4; ++i) {
    double previous = viscosity(kVisto[i] - 2.0, 4, kPure[i]);
    EXPECT_GT(previous, 0.001) << "component " << i + 1;
    for (int step = 0; step < 401; ++step) {
      const double t = kVisto[i] - 1.0 + step;
      const double mu = viscosity(t, 4, kPure[i]);
      ASSERT_LT(mu, previous) << "component " << i + 1 << " at " << t << " K";
      previous = mu;
    }
    EXPECT_LT(previous, 0.001) << "component " << i + 1;
  }
}

// The mixing rule is an arithmetic mean: with fractions that sum to 1 the mixture lies between the
// thinnest and the thickest component at that temperature.
TEST(ViscosityProperty, LiesBetweenItsComponents) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> weight(0.0, 1.0);
  std::uniform_real_distribution<double> kelvin(250.0, 1000.0);
  for (int trial = 0; trial < 100; ++trial) {
    const double t = kelvin(random);
    double x[4];
    double total = 0.0;
    for (double& w : x) total += (w = weight(random));
    for (double& w : x) w /= total;
    double component[4];
    for (int i = 0; i < 4; ++i) component[i] = viscosity(t, 4, kPure[i]);
    const double mu = viscosity(t, 4, x);
    // Fractions normalised in binary64 sum to 1 within a few ulp, hence the small margin.
    EXPECT_GE(mu, *std::min_element(component, component + 4) * (1 - 1e-15)) << t;
    EXPECT_LE(mu, *std::max_element(component, component + 4) * (1 + 1e-15)) << t;
  }
}

}  // namespace
}  // namespace tolmarex::test
