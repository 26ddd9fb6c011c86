// SPDX-License-Identifier: MIT
// GoogleTest's hook for platform customisation, for MinGW-w64's win32 thread model.  GCC 12 has
// no std::mutex there, and the one GoogleTest class that needs it is Notification, which only
// GoogleTest's own threading tests use.  Everything else of GoogleTest's threading works through
// the Win32 API.  This stands in a Notification without std::mutex.
#ifndef TOLMAREX_TESTS_MINGW_GTEST_CUSTOM_PORT_H
#define TOLMAREX_TESTS_MINGW_GTEST_CUSTOM_PORT_H

#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() : notified_(false) {}
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_;
};

}  // namespace internal
}  // namespace testing

#endif

#endif
