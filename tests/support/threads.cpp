// SPDX-License-Identifier: MIT
#include "threads.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace tolmarex::test {

#if defined(_WIN32)

std::size_t usable_processor_count() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0) {
    return 1;
  }
  std::size_t count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

namespace {

struct Start {
  const std::function<void(std::size_t)>* body;
  std::size_t index;
  HANDLE go;  // a manual-reset event, set once every thread exists
};

DWORD WINAPI run_one(LPVOID argument) {
  const Start* start = static_cast<const Start*>(argument);
  WaitForSingleObject(start->go, INFINITE);
  (*start->body)(start->index);
  return 0;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s failed: error %lu\n", what, GetLastError());
  std::abort();
}

}  // namespace

void run_on_threads_together(std::size_t count, const std::function<void(std::size_t)>& body) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (go == nullptr) fail("CreateEventW");
  std::vector<Start> starts(count);
  std::vector<HANDLE> threads(count);
  for (std::size_t i = 0; i < count; ++i) {
    starts[i] = {&body, i, go};
    threads[i] = CreateThread(nullptr, 0, run_one, &starts[i], 0, nullptr);
    if (threads[i] == nullptr) fail("CreateThread");
  }
  if (SetEvent(go) == 0) fail("SetEvent");
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  CloseHandle(go);
}

#else

std::size_t usable_processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<std::size_t>(count);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

void run_on_threads_together(std::size_t count, const std::function<void(std::size_t)>& body) {
  std::mutex mutex;
  std::condition_variable started;
  bool go = false;
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        started.wait(lock, [&] { return go; });
      }
      body(i);
    });
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  started.notify_all();
  for (std::thread& thread : threads) thread.join();
}

#endif

}  // namespace tolmarex::test
