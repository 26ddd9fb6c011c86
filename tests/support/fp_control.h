// SPDX-License-Identifier: MIT
// The x86 floating-point control and status registers of the calling thread, as a host sets
// them: MXCSR for SSE arithmetic, the x87 control and status words.
#ifndef TOLMAREX_TESTS_SUPPORT_FP_CONTROL_H
#define TOLMAREX_TESTS_SUPPORT_FP_CONTROL_H

#include <cstdint>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TOLMAREX_TEST_X86_FP_CONTROL 1

namespace tolmarex::test {

inline std::uint32_t mxcsr() {
  std::uint32_t value;
  __asm__ volatile("stmxcsr %0" : "=m"(value));
  return value;
}

inline void set_mxcsr(std::uint32_t value) {
  __asm__ volatile("ldmxcsr %0" : : "m"(value));
}

inline std::uint16_t x87_control() {
  std::uint16_t value;
  __asm__ volatile("fnstcw %0" : "=m"(value));
  return value;
}

inline void set_x87_control(std::uint16_t value) {
  __asm__ volatile("fldcw %0" : : "m"(value));
}

inline std::uint16_t x87_status() {
  std::uint16_t value;
  __asm__ volatile("fnstsw %0" : "=m"(value));
  return value;
}

inline void clear_x87_exceptions() {
  __asm__ volatile("fnclex");
}

}  // namespace tolmarex::test

#endif

#endif
