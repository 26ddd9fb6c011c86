// SPDX-License-Identifier: MIT
// The floating-point environment of the host's thread.  The library never changes it: every
// routine leaves MXCSR and the x87 control word as it found them and, for finite inputs in the
// physical range, raises no exception flag but inexact.  What a host's environment does to the
// results is measured here and printed: flushing subnormals to zero changes nothing in the
// physical range, and a directed rounding mode moves results by a few ulp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bits.h"
#include "fp_control.h"
#include "library_under_test.h"

namespace tolmarex::test {
namespace {

#if defined(TOLMAREX_TEST_X86_FP_CONTROL) && defined(__x86_64__)

// MXCSR: exception flags in bits 0 to 5 (inexact is bit 5), the rest control; the x87 status
// word has its exception flags in the same six bits.
constexpr std::uint32_t kFlags = 0x3f;
constexpr std::uint32_t kInexact = 0x20;
constexpr std::uint32_t kDefaultMxcsr = 0x1f80;

struct Environment {
  const char* name;
  std::uint32_t mxcsr;  // all exceptions masked, as a host runs
  std::uint16_t x87;
};

constexpr Environment kNearest = {"round to nearest", kDefaultMxcsr, 0x037f};
constexpr Environment kEnvironments[] = {
    kNearest,
    {"flush to zero and denormals are zero", kDefaultMxcsr | 0x8040, 0x037f},
    {"round up", kDefaultMxcsr | 0x4000, 0x0b7f},
    {"round down", kDefaultMxcsr | 0x2000, 0x077f},
    {"round toward zero", kDefaultMxcsr | 0x6000, 0x0f7f},
    {"x87 at 53-bit precision", kDefaultMxcsr, 0x027f},
};

// Every routine over a grid of physical inputs: what each writes, and what the environment looked
// like after each call.
struct Observed {
  std::vector<double> results;
  bool environment_kept = true;
  std::uint32_t flags_raised = 0;
};

std::vector<Arguments> physical_calls(RoutineIndex routine) {
  const double compositions[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0},           {0, 0, 1, 0},
                                    {0, 0, 0, 1}, {0.25, 0.05, 0.6, 0.1}, {0.17, 0.29, 0.41, 0.13}};
  std::vector<Arguments> calls;
  for (const auto& x : compositions) {
    for (int step = 0; step <= 20; ++step) {
      Arguments a = property_arguments(250.0 + 37.5 * step, 4, x);
      switch (routine) {
        case kReaction:  // all four source terms and the rate
          a.ny[0] = 4;
          a.ny[1] = 1;
          break;
        case kConstantBlock:  // one slot
        case kMolarMass:
        case kEnthalpy:
        case kHeatCapacity:
        case kViscosity:
          break;
      }
      calls.push_back(a);
    }
  }
  return calls;
}

Observed run_under(const Environment& environment, RoutineIndex index) {
  Routine* const r = routine(index);
  const std::vector<Arguments> calls = physical_calls(index);
  HostFrame frame;
  Observed run;
  const std::uint32_t saved_mxcsr = mxcsr();
  const std::uint16_t saved_x87 = x87_control();
  for (const Arguments& a : calls) {
    const CallLayout layout = strict_layout(index, a);
    set_mxcsr(environment.mxcsr);
    set_x87_control(environment.x87);
    clear_x87_exceptions();
    const CallResult result = frame.call(r, layout);
    const std::uint32_t after_mxcsr = mxcsr();
    const std::uint16_t after_x87 = x87_control();
    const std::uint16_t after_status = x87_status();
    set_mxcsr(saved_mxcsr);
    set_x87_control(saved_x87);
    run.environment_kept = run.environment_kept &&
                           (after_mxcsr & ~kFlags) == (environment.mxcsr & ~kFlags) &&
                           after_x87 == environment.x87;
    run.flags_raised |= (after_mxcsr | after_status) & kFlags;
    for (const auto& block : result.outputs) {
      run.results.insert(run.results.end(), block.begin(), block.end());
    }
  }
  return run;
}

TEST(FloatingPointEnvironment, IsLeftAsFoundAndOnlyInexactIsRaised) {
  for (int k = 0; k < kRoutineCount; ++k) {
    const auto index = static_cast<RoutineIndex>(k);
    for (const Environment& environment : kEnvironments) {
      const Observed run = run_under(environment, index);
      EXPECT_TRUE(run.environment_kept) << kRoutineNames[k] << ", " << environment.name;
      if (&environment == &kEnvironments[0]) {
        EXPECT_EQ(run.flags_raised & ~kInexact, 0u)
            << kRoutineNames[k] << " raised flags 0x" << std::hex << run.flags_raised;
      }
    }
  }
}

// What a host's environment does to the results of physical inputs, against round to nearest:
// flushing subnormals must change nothing; the rounding modes are measured and printed.
TEST(FloatingPointEnvironment, WhatTheHostsEnvironmentDoesToTheResults) {
  for (const Environment& environment : kEnvironments) {
    std::size_t moved = 0, results = 0;
    std::uint64_t widest = 0;
    for (int k = 0; k < kRoutineCount; ++k) {
      const auto index = static_cast<RoutineIndex>(k);
      const Observed nearest = run_under(kNearest, index);
      const Observed other = run_under(environment, index);
      ASSERT_EQ(other.results.size(), nearest.results.size());
      for (std::size_t j = 0; j < nearest.results.size(); ++j) {
        if (Bits(other.results[j]) != Bits(nearest.results[j])) {
          ++moved;
          widest = std::max(widest, ulps_apart(other.results[j], nearest.results[j]));
        }
      }
      results += nearest.results.size();
    }
    if (environment.mxcsr & 0x8040) {
      EXPECT_EQ(moved, 0u) << environment.name;
    }
    std::printf(
        "fp environment: %s: %zu of %zu results differ from round to nearest, by at most "
        "%llu ulp\n",
        environment.name, moved, results, static_cast<unsigned long long>(widest));
  }
}

#else

TEST(FloatingPointEnvironment, IsLeftAsFoundAndOnlyInexactIsRaised) {
  GTEST_SKIP() << "MXCSR and the x87 unit are x86-64's";
}

#endif

}  // namespace
}  // namespace tolmarex::test
