// Many threads calling all six routines at once, each on blocks of its own, as a simulator's
// parallel solver does.  The routines share no writable data, so every result must equal the
// serial one bit for bit, however the calls interleave.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <vector>

#include "bits.h"
#include "host_call.h"
#include "threads.h"

namespace tolmarex::test {
namespace {

constexpr int kRounds = 20000;
constexpr int kYSize = 16;

// One thread's argument blocks.  X holds T at 1, the unread block at 2, the fractions at 3 to 6
// and the reaction's concentrations at 7 to 9.  Each routine writes its own part of Y; positions
// 1, 3, 5, 7, 15 and 16 belong to no output block and must keep their canary.
struct HostBlocks {
  double x[9];
  double y[kYSize] = {};
  int64_t nc = 4;
  int64_t ny_reaction[2] = {4, 1};
  int64_t ny_constant[1] = {2};

  explicit HostBlocks(std::size_t thread) {
    const double t = 280.0 + 13.7 * static_cast<double>(thread);
    const double f = 0.01 * static_cast<double>(thread % 50);
    const double values[9] = {t,           -1.0,    0.3 - f / 2, 0.1 + f / 4, 0.5 + f / 8,
                              0.1 + f / 8, 0.2 + f, 0.05,        0.6 - f};
    std::copy(std::begin(values), std::end(values), x);
  }

  void reset_y() {
    for (double& slot : y) std::memcpy(&slot, &kCanaryBits, sizeof slot);
  }

  // Calls routine `index` (export-table order) with this thread's blocks.
  void call(Routine* const* routines, int index) {
    static const int64_t ix_composition[] = {3};
    static const int64_t ix_property[] = {1, 2, 3};
    static const int64_t ix_reaction[] = {2, 2, 7};
    static const int64_t iy_molar_mass[] = {2}, iy_heat_capacity[] = {4}, iy_enthalpy[] = {6},
                         iy_viscosity[] = {8}, iy_reaction[] = {9, 13}, iy_constant[] = {14};
    void* extra = nullptr;
    switch (index) {
      case kMolarMass:
        return routines[index](x, &nc, y, ny_constant, ix_composition, iy_molar_mass, extra);
      case kReaction:
        return routines[index](x, &nc, y, ny_reaction, ix_reaction, iy_reaction, extra);
      case kConstantBlock:
        return routines[index](x, &nc, y, ny_constant, ix_reaction, iy_constant, extra);
      case kEnthalpy:
        return routines[index](x, &nc, y, ny_constant, ix_property, iy_enthalpy, extra);
      case kHeatCapacity:
        return routines[index](x, &nc, y, ny_constant, ix_property, iy_heat_capacity, extra);
      case kViscosity:
        return routines[index](x, &nc, y, ny_constant, ix_property, iy_viscosity, extra);
      default:
        std::abort();
    }
  }
};

TEST(Concurrency, EveryThreadGetsTheSerialBits) {
  Routine* routines[kRoutineCount];
  for (int k = 0; k < kRoutineCount; ++k) {
    routines[k] = routine(kRoutineNames[k]);
    ASSERT_NE(routines[k], nullptr);
  }
  const std::size_t threads = std::max<std::size_t>(8, processor_count());

  // The serial results, one thread's blocks after another.
  std::vector<HostBlocks> blocks;
  std::vector<std::vector<Bits>> serial;
  for (std::size_t t = 0; t < threads; ++t) {
    HostBlocks& b = blocks.emplace_back(t);
    b.reset_y();
    for (int k = 0; k < kRoutineCount; ++k) b.call(routines, k);
    serial.push_back(as_bits(std::vector<double>(std::begin(b.y), std::end(b.y))));
    ASSERT_EQ(serial[t][0], Bits(std::bit_cast<double>(kCanaryBits)));
  }

  // All threads at once: each waits for the others, then calls the six routines, in an order that
  // differs from thread to thread and round to round, and compares its whole Y with the serial.
  std::atomic<std::size_t> waiting{threads};
  std::vector<int> rounds_differing(threads, 0);
  run_on_threads(threads, [&](std::size_t t) {
    HostBlocks& b = blocks[t];
    waiting.fetch_sub(1);
    while (waiting.load() != 0) {
    }
    for (int round = 0; round < kRounds; ++round) {
      b.reset_y();
      for (int k = 0; k < kRoutineCount; ++k) {
        b.call(routines, static_cast<int>((t + static_cast<std::size_t>(round) + k) % 6));
      }
      if (as_bits(std::vector<double>(std::begin(b.y), std::end(b.y))) != serial[t]) {
        ++rounds_differing[t];
      }
    }
  });

  int differing = 0;
  for (std::size_t t = 0; t < threads; ++t) {
    EXPECT_EQ(rounds_differing[t], 0) << "thread " << t;
    differing += rounds_differing[t];
  }
  const long long calls = static_cast<long long>(threads) * kRounds * kRoutineCount;
  std::cout << "concurrency: " << threads << " threads x " << kRounds << " rounds x "
            << kRoutineCount << " routines = " << calls << " calls, " << differing
            << " rounds differing from the serial results\n";
}

}  // namespace
}  // namespace tolmarex::test
