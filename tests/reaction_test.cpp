// SPDX-License-Identifier: MIT
// Reaction rate and source terms, through KR47ZD_PUGCTC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>

#include "bits.h"
#include "library_under_test.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

using reference::ReactionCase;

// Sizes of the source-term block (NY[1]) and the rate block (NY[2]), and whether the two blocks
// start at the same position of Y.
struct Sizes {
  const char* name;
  int64_t source;
  int64_t rate;
  bool shared;
};

constexpr Sizes kSizes[] = {
    {"FourTermsOneRate", 4, 1, false},
    {"ThreeRateSlots", 4, 3, false},
    {"TwoTerms", 2, 1, false},
    {"NoTerms", 0, 1, false},
    {"NoRateSlot", 4, 0, false},
    {"NegativeRateSize", 3, -2, false},
    {"SixTerms", 6, 1, false},
    {"TermsOverTheRateSlot", 4, 1, true},
    {"TermsOverThreeRateSlots", 4, 3, true},
    {"RateLongerThanSharedTerms", 2, 3, true},
    {"NothingToWrite", 0, 0, false},
    {"NegativeSizes", -1, -4, false},
};

// Input blocks 1 and 2, NC and EXTRA are never read and lie on pages with no access; the
// composition block holds exactly c1, c2, c3, and is unreadable too when nothing is written.
CallLayout reaction_layout(const ReactionCase& c, const Sizes& s) {
  Arguments a;
  std::copy(c.c, c.c + 3, a.x);
  a.ny[0] = s.source;
  a.ny[1] = s.rate;
  a.outputs_share_start = s.shared;
  return strict_layout(kReaction, a);
}

// What the two blocks hold afterwards: the rate in each rate slot, then the source terms, past
// the fourth as for an inert component; where the blocks share slots the terms come last.
std::vector<std::vector<Bits>> expected_blocks(const ReactionCase& c, const Sizes& s) {
  const int64_t terms = std::max<int64_t>(s.source, 0);
  const int64_t slots = std::max<int64_t>(s.rate, 0);
  auto term = [&](int64_t i) { return i < 4 ? c.source[i] : 0.0 * c.rate; };
  std::vector<Bits> source, rate;
  for (int64_t i = 0; i < terms; ++i) source.push_back(term(i));
  for (int64_t j = 0; j < slots; ++j) rate.push_back(s.shared && j < terms ? term(j) : c.rate);
  return {source, rate};
}

class Reaction : public testing::TestWithParam<std::tuple<ReactionCase, Sizes>> {};

TEST_P(Reaction, WritesRateAndSourceTermsIntoTheirBlocksOnly) {
  const auto& [c, s] = GetParam();
  const CallResult r = call(routine(kReaction), reaction_layout(c, s));
  ASSERT_EQ(r.outputs.size(), 2u);
  const auto expected = expected_blocks(c, s);
  EXPECT_EQ(as_bits(r.outputs[0]), expected[0]) << "source terms";
  EXPECT_EQ(as_bits(r.outputs[1]), expected[1]) << "rate";
  EXPECT_TRUE(r.stray_writes.empty());
}

void PrintTo(const Sizes& s, std::ostream* os) {
  *os << s.name;
}

std::string name_of(const testing::TestParamInfo<Reaction::ParamType>& info) {
  return reference::identifier(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, Reaction,
                         testing::Combine(testing::ValuesIn(reference::kReactionCases),
                                          testing::ValuesIn(kSizes)),
                         name_of);

// The rate is positive exactly when the forward term KF c1 outweighs the backward term
// KB c2 c3^3, and the source terms follow the stoichiometry -1, +1, +3, 0 of the written rate.
TEST(ReactionProperty, RateSignAndStoichiometry) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-6.0, 1.0);
  const Sizes all = {"all", 4, 1, false};
  for (int trial = 0; trial < 300; ++trial) {
    ReactionCase c = {"random", {}, 0, {}};
    for (double& v : c.c) v = std::pow(10.0, exponent(random));
    const CallResult r = call(routine(kReaction), reaction_layout(c, all));
    const double rate = r.outputs.at(1).at(0);
    const long double forward = static_cast<long double>(reference::kKF) * c.c[0];
    const long double backward =
        static_cast<long double>(reference::kKB) * c.c[2] * c.c[2] * c.c[2] * c.c[1];
    if (std::fabs(forward - backward) > 1e-9L * std::max(forward, backward)) {
      ASSERT_EQ(rate > 0, forward > backward) << c.c[0] << " " << c.c[1] << " " << c.c[2];
    }
    EXPECT_EQ(as_bits(r.outputs[0]), as_bits({-rate, rate, 3.0 * rate, 0.0 * rate}));
  }
}

// Each source term is the product NU_i r, also for a NaN rate, whose sign and payload the product
// keeps on every target.  Written as a negation, -1 r would flip the sign: that must not happen
// on the usual four-term path or on any other.
TEST(ReactionProperty, SourceTermsOfANaNRateAreProductsOnEveryPath) {
  const ReactionCase c = {"NaN", {kNaN, 0.0, 0.0}, 0, {}};
  for (const Sizes& s : kSizes) {
    if (s.shared) continue;
    const CallResult r = call(routine(kReaction), reaction_layout(c, s));
    for (const auto& block : r.outputs) {
      for (const double v : block) EXPECT_EQ(Bits(v), Bits(kNaN)) << s.name;
    }
  }
}

}  // namespace
}  // namespace tolmarex::test
