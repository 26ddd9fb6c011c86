// The library as a host sees it: the exported names, and blocks found by position alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "bits.h"
#include "dynamic_library.h"
#include "host_call.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

TEST(Exports, EveryRoutineIsFoundByItsName) {
  for (const char* name : kRoutineNames) EXPECT_NE(routine(name), nullptr) << name;
}

// Hosts that bind by ordinal get the routines in the order of the export table, 1 to 6.
TEST(Exports, OrdinalsFollowTheExportTable) {
  if (!DynamicLibrary::has_ordinals()) GTEST_SKIP() << "this platform's libraries have no ordinals";
  const DynamicLibrary library(TOLMAREX_LIBRARY_PATH);
  ASSERT_TRUE(library.loaded()) << library.error();
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(library.ordinal(k), library.symbol(kRoutineNames[k - 1])) << "ordinal " << k;
  }
  EXPECT_EQ(library.ordinal(7), nullptr);
}

const reference::PropertyCase& reference_case(std::string_view name) {
  for (const auto& c : reference::kPropertyCases) {
    if (name == c.name) return c;
  }
  std::abort();
}

// The host's own example: temperature at position 7, the unread second block at 3, the fractions
// at 11 to 14, the result to position 5.  Everything else in X is noise that must not matter,
// NY holds nonsense and EXTRA is an address that cannot be dereferenced.
TEST(ArgumentBlock, FindsScatteredBlocksByPositionAlone) {
  const auto& c = reference_case("feed, 650 K");
  double x[20];
  std::fill(std::begin(x), std::end(x), 1e300);
  x[7 - 1] = c.t;
  x[3 - 1] = kNaN;
  std::memcpy(&x[11 - 1], c.x, sizeof c.x);
  const int64_t nc = 4, ny[] = {-7, 1 << 30}, ix[] = {7, 3, 11}, iy[] = {5};
  // An address no routine may dereference.
  void* const extra =
      reinterpret_cast<void*>(std::uintptr_t{1});  // NOLINT(performance-no-int-to-ptr)

  struct Expected {
    const char* name;
    double value;
    std::uint64_t ulps;
  };
  for (const Expected& e :
       {Expected{"KR47ZD_PUGHCAPMCV", c.heat_capacity, 0},
        Expected{"KR47ZD_PUGENTHM", c.enthalpy, 0}, Expected{"KR47ZD_PUGVISC", c.viscosity, 2}}) {
    double y[10];
    std::fill(std::begin(y), std::end(y), from_bits(kCanaryBits));
    Routine* const r = routine(e.name);
    ASSERT_NE(r, nullptr);
    r(x, &nc, y, ny, ix, iy, extra);
    EXPECT_LE(ulps_apart(y[5 - 1], e.value), e.ulps) << e.name << ": " << Bits(y[5 - 1]);
    for (int position = 1; position <= 10; ++position) {
      if (position == 5) continue;
      EXPECT_EQ(bits_of(y[position - 1]), kCanaryBits) << e.name << ", position " << position;
    }
  }
}

}  // namespace
}  // namespace tolmarex::test
