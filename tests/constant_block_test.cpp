// SPDX-License-Identifier: MIT
// The constant block, through KR47ZD_PUGCTHT.
#include <gtest/gtest.h>

#include <algorithm>

#include "bits.h"
#include "library_under_test.h"

namespace tolmarex::test {
namespace {

class ConstantBlock : public testing::TestWithParam<int64_t> {};

// Any size is taken, reading nothing but NY[1]: both input blocks, NC and EXTRA lie on pages with
// no access.
TEST_P(ConstantBlock, FillsEverySlotAndNothingElse) {
  const int64_t size = GetParam();
  const int64_t slots = std::max<int64_t>(size, 0);
  Arguments a;
  a.ny[0] = size;
  const CallResult r = call(routine(kConstantBlock), strict_layout(kConstantBlock, a));
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(as_bits(r.outputs[0]), as_bits(std::vector<double>(slots, 318.8)));
  EXPECT_TRUE(r.stray_writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConstantBlock, testing::Values(1, 5, 100, 0, -3));

}  // namespace
}  // namespace tolmarex::test
