// SPDX-License-Identifier: MIT
// Many threads calling all the routines at once, each in a host frame of its own, as a simulator's
// parallel solver does.  The routines share no writable data, so every result must equal the
// serial one bit for bit, however the calls interleave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "bits.h"
#include "library_under_test.h"
#include "threads.h"

namespace tolmarex::test {
namespace {

// Each thread's work is fixed, whatever the machine: enough rounds that every routine runs in
// every thread while the others run too, in every order, and that ThreadSanitizer sees each
// thread's accesses beside every other's.  The threads are as many as the processors this
// process may use, within these bounds: two at least, so that calls do overlap, and few enough
// that a small, busy machine or an emulator finishes them well inside the test's time limit.
constexpr int kRounds = 20000;
constexpr std::size_t kMinThreads = 2;
constexpr std::size_t kMaxThreads = 4;

// One thread's host: its frame, and the layouts of its calls, one for each routine, with a
// temperature, fractions and concentrations of its own.
struct ThreadHost {
  HostFrame frame;
  CallLayout layouts[kRoutineCount];
  std::size_t output_values[kRoutineCount] = {};  // how many values each call writes

  explicit ThreadHost(std::size_t thread) {
    const double f = 0.01 * static_cast<double>(thread % 50);
    const double x[4] = {0.3 - f / 2, 0.1 + f / 4, 0.5 + f / 8, 0.1 + f / 8};
    Arguments properties = property_arguments(280.0 + 13.7 * static_cast<double>(thread), 4, x);
    Arguments reaction;
    const double c[3] = {0.2 + f, 0.05, 0.6 - f};
    std::copy(std::begin(c), std::end(c), reaction.x);
    reaction.ny[0] = 4;
    reaction.ny[1] = 1;
    Arguments constant;
    constant.ny[0] = 2;
    for (int k = 0; k < kRoutineCount; ++k) {
      layouts[k] = strict_layout(
          static_cast<RoutineIndex>(k),
          arguments_for(static_cast<RoutineIndex>(k), properties, reaction, constant));
      for (const int64_t room : layouts[k].outputs)
        output_values[k] += static_cast<std::size_t>(room);
    }
  }

  static const Arguments& arguments_for(RoutineIndex routine, const Arguments& properties,
                                        const Arguments& reaction, const Arguments& constant) {
    switch (routine) {
      case kReaction:
        return reaction;
      case kConstantBlock:
        return constant;
      case kMolarMass:
      case kEnthalpy:
      case kHeatCapacity:
      case kViscosity:
        return properties;
    }
    std::abort();  // not reached: every routine has its case
  }

  // Every output of routine k, as bits; a write outside the output blocks or a slot left
  // unwritten is a value of its own that no serial result has.
  std::vector<Bits> call(Routine* const* routines, int k) {
    const CallResult r = frame.call(routines[k], layouts[k]);
    std::vector<Bits> bits;
    for (const auto& block : r.outputs) bits.insert(bits.end(), block.begin(), block.end());
    if (!r.stray_writes.empty() || !r.unwritten.empty()) bits.push_back(kNaN);
    return bits;
  }
};

TEST(Concurrency, EveryThreadGetsTheSerialBits) {
  Routine* routines[kRoutineCount];
  for (int k = 0; k < kRoutineCount; ++k) {
    routines[k] = routine(kRoutineNames[k]);
    ASSERT_NE(routines[k], nullptr);
  }
  const std::size_t threads = std::clamp(usable_processor_count(), kMinThreads, kMaxThreads);

  // The serial results, one thread's calls after another.
  std::vector<std::unique_ptr<ThreadHost>> hosts;
  std::vector<std::vector<std::vector<Bits>>> serial(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    hosts.push_back(std::make_unique<ThreadHost>(t));
    for (int k = 0; k < kRoutineCount; ++k) {
      serial[t].push_back(hosts[t]->call(routines, k));
      ASSERT_EQ(serial[t][k].size(), hosts[t]->output_values[k])
          << kRoutineNames[k] << " wrote outside its blocks, or not all of them";
    }
  }

  // All threads at once: each calls every routine, in an order that differs from thread to
  // thread and round to round, and compares every result with the serial.
  std::vector<int> rounds_differing(threads, 0);
  run_on_threads_together(threads, [&](std::size_t t) {
    ThreadHost& host = *hosts[t];
    for (int round = 0; round < kRounds; ++round) {
      bool same = true;
      for (int k = 0; k < kRoutineCount; ++k) {
        const auto index = static_cast<int>((t + static_cast<std::size_t>(round + k)) %
                                            static_cast<std::size_t>(kRoutineCount));
        same = host.call(routines, index) == serial[t][index] && same;
      }
      if (!same) ++rounds_differing[t];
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
