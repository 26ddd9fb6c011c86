// SPDX-License-Identifier: MIT
// Threads for the concurrency tests, on every target: std::thread where the C++ runtime has it,
// the Windows API under MinGW's win32 thread model, which has none.
#ifndef TOLMAREX_TESTS_SUPPORT_THREADS_H
#define TOLMAREX_TESTS_SUPPORT_THREADS_H

#include <cstddef>
#include <functional>

namespace tolmarex::test {

// The number of processors this process may run on (its affinity, not the machine's count), at
// least 1.
std::size_t usable_processor_count();

// Runs body(0) ... body(count - 1), each on a thread of its own, and returns when all have ended.
// No body starts before every thread exists; until then they block, without spinning, so that
// they meet even when many more threads than processors share the machine.
void run_on_threads_together(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace tolmarex::test

#endif
