// SPDX-License-Identifier: MIT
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

using reference::kViscosityUlps;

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
    EXPECT_TRUE(host::matches(mu, c.viscosity, kViscosityUlps))
        << Bits(mu) << " against " << Bits(c.viscosity) << ", " << kViscosityUlps << " ulp allowed";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Viscosity, testing::ValuesIn(reference::kPropertyCases),
                         reference::CaseName());

// Over the table and a grid of temperatures and compositions, how far this platform's pow() is
// from glibc's, which computed the reference; the figure is printed for the platform notes.
TEST(ViscosityProperty, MatchesTheReferenceOverAGrid) {
  std::size_t differing = 0, points = 0;
  std::uint64_t widest = 0;
  auto compare = [&](double t, int64_t nc, const double* x, double expected) {
    const double mu = viscosity(t, nc, x);
    EXPECT_TRUE(host::matches(mu, expected, kViscosityUlps)) << t << " K: " << Bits(mu);
    const bool same = Bits(mu) == Bits(expected) || (mu != mu && expected != expected);
    differing += !same;
    if (!same) widest = std::max(widest, ulps_apart(mu, expected));
    ++points;
  };
  for (const auto& c : reference::kViscosityGrid) compare(c.t, 4, c.x, c.viscosity);
  for (const auto& c : reference::kPropertyCases) compare(c.t, c.nc, c.x, c.viscosity);
  std::printf(
      "viscosity: %zu of %zu points differ from glibc's pow() by at most %llu ulp, %llu allowed\n",
      differing, points, static_cast<unsigned long long>(widest),
      static_cast<unsigned long long>(kViscosityUlps));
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
