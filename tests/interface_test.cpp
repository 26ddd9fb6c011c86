// SPDX-License-Identifier: MIT
// The library as a host sees it: the exported names, and blocks found by position alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bits.h"
#include "library_under_test.h"
#include "reference_cases.h"

namespace tolmarex::test {
namespace {

TEST(Exports, EveryRoutineIsFoundByItsName) {
  for (const char* name : kRoutineNames) EXPECT_NE(routine(name), nullptr) << name;
}

// The table of routines as the compiler reads it is the table as CMake reads it, which writes the
// version script and the checks of the built library: name for name and in the order of the
// ordinals.  The build passes CMake's reading in as TOLMAREX_EXPORT_NAMES.
TEST(Exports, TheCompiledTableIsTheOneCMakeReads) {
  std::vector<std::string> listed;
  std::string_view names = TOLMAREX_EXPORT_NAMES;
  for (std::size_t comma; (comma = names.find(',')) != std::string_view::npos;
       names.remove_prefix(comma + 1)) {
    listed.emplace_back(names.substr(0, comma));
  }
  listed.emplace_back(names);
  const std::vector<std::string> table(std::begin(kRoutineNames), std::end(kRoutineNames));
  EXPECT_EQ(table, listed) << "interface/routines.inc reads differently in C++ and in CMake";
}

// Hosts that bind by ordinal get the routines in the order of the export table, from 1.
TEST(Exports, OrdinalsFollowTheExportTable) {
  if (!host::DynamicLibrary::has_ordinals()) {
    GTEST_SKIP() << "this platform's libraries have no ordinals";
  }
  const host::DynamicLibrary library(TOLMAREX_LIBRARY_PATH);
  ASSERT_TRUE(library.loaded()) << library.error();
  for (int k = 1; k <= kRoutineCount; ++k) {
    EXPECT_EQ(library.ordinal(k), library.symbol(kRoutineNames[k - 1])) << "ordinal " << k;
  }
  EXPECT_EQ(library.ordinal(kRoutineCount + 1), nullptr);
}

// The host frame lays out each routine with the blocks the table gives it: an entry of IX for
// every input block, read or not, one of IY for every output block, NC where it reads NC, and NY
// with an entry for each size it reads.  Whatever the counts, reading them or not.
TEST(ArgumentBlock, EachLayoutHasTheTablesBlocks) {
  for (const RoutineIndex routine : host::kAllRoutines) {
    const host::RoutineBlocks& blocks = host::kRoutineBlocks[host::index_of(routine)];
    for (const int64_t count : {-1, 0, 2, 4}) {
      Arguments a = property_arguments(300.0, count, reference::kPropertyCases[0].x);
      a.ny[0] = count;
      a.ny[1] = count;
      const CallLayout layout = strict_layout(routine, a);
      SCOPED_TRACE(std::string(name_of(routine)) + ", counts " + std::to_string(count));
      EXPECT_EQ(layout.inputs.size(), blocks.inputs);
      EXPECT_EQ(layout.outputs.size(), blocks.outputs);
      EXPECT_EQ(layout.nc.has_value(), blocks.reads_nc);
      EXPECT_EQ(layout.ny ? layout.ny->size() : 0, blocks.sizes);
    }
  }
}

const reference::PropertyCase& reference_case(std::string_view name) {
  for (const auto& c : reference::kPropertyCases) {
    if (name == c.name) return c;
  }
  std::abort();
}

// The blocks lie pages apart and out of order: the temperature (block 1) after the unread block
// 2, the fractions after both.  Everything around them differs between the two passes: the
// filler in X, the canary in Y, what lies beside NC and the address in EXTRA.  Neither the
// result nor the slots it leaves alone may change: the blocks are found by position alone.
TEST(ArgumentBlock, FindsScatteredBlocksByPositionAlone) {
  const auto& c = reference_case("feed, 650 K");
  struct Expected {
    RoutineIndex routine;
    double value;
    std::uint64_t ulps;
  };
  for (const Expected& e :
       {Expected{kHeatCapacity, c.heat_capacity, 0}, Expected{kEnthalpy, c.enthalpy, 0},
        Expected{kViscosity, c.viscosity, reference::kViscosityUlps}}) {
    const CallLayout layout = strict_layout(e.routine, property_arguments(c.t, c.nc, c.x));
    HostFrame frame;
    for (int pass = 0; pass < 2; ++pass) {
      const CallResult r = frame.call(routine(e.routine), layout, pass);
      ASSERT_EQ(r.ix.size(), 3u);
      EXPECT_LT(r.ix[1], r.ix[0]) << "block 2 lies before block 1";
      EXPECT_LT(r.ix[0], r.ix[2]) << "block 3 lies after block 1";
      const double got = r.outputs.at(0).at(0);
      EXPECT_TRUE(host::matches(got, e.value, e.ulps)) << name_of(e.routine) << ": " << Bits(got);
      EXPECT_TRUE(r.stray_writes.empty()) << name_of(e.routine) << ", pass " << pass;
    }
  }
}

}  // namespace
}  // namespace tolmarex::test
