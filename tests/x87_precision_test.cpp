// Hosts built by other compilers run with the x87 precision control at 53 bits (0x027F), MinGW's
// start-up code leaves it at 64 bits (0x037F).  Results must not depend on which: a pow() that
// computes on the x87 stack would round differently under each.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bits.h"
#include "layouts.h"

namespace tolmarex::test {
namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

std::uint16_t control_word() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void set_control_word(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word));
}

// Every property routine over a grid of temperatures and compositions, under one control word.
std::vector<Bits> results_under(std::uint16_t word) {
  const double compositions[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0},           {0, 0, 1, 0},
                                    {0, 0, 0, 1}, {0.25, 0.05, 0.6, 0.1}, {0.4, 0.3, 0.2, 0.1}};
  const char* const names[] = {"KR47ZD_PUGVISC", "KR47ZD_PUGHCAPMCV", "KR47ZD_PUGENTHM"};
  std::vector<Routine*> routines;
  for (const char* name : names) routines.push_back(routine(name));

  const std::uint16_t saved = control_word();
  set_control_word(word);
  std::vector<Bits> results;
  for (Routine* r : routines) {
    for (const auto& x : compositions) {
      for (int step = 0; step <= 60; ++step) {
        const double t = 250.0 + 12.5 * step;
        results.push_back(call(r, property_layout(t, 4, x, true)).outputs.at(0).at(0));
      }
    }
  }
  set_control_word(saved);
  return results;
}

TEST(X87Precision, ResultsDoNotDependOnTheHostsPrecisionControl) {
  const std::vector<Bits> as_started = results_under(control_word());
  EXPECT_EQ(results_under(0x027F), as_started) << "53-bit precision control";
  EXPECT_EQ(results_under(0x037F), as_started) << "64-bit precision control";
}

#else

TEST(X87Precision, ResultsDoNotDependOnTheHostsPrecisionControl) {
  GTEST_SKIP() << "no x87 unit on this processor";
}

#endif

}  // namespace
}  // namespace tolmarex::test
