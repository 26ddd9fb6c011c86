// SPDX-License-Identifier: MIT
#include "threads.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

namespace tolmarex::test {

#if defined(_WIN32)

std::size_t processor_count() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

namespace {

struct Start {
  const std::function<void(std::size_t)>* body;
  std::size_t index;
};

DWORD WINAPI run_one(LPVOID argument) {
  const Start* start = static_cast<const Start*>(argument);
  (*start->body)(start->index);
  return 0;
}

}  // namespace

void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& body) {
  std::vector<Start> starts(count);
  std::vector<HANDLE> threads(count);
  for (std::size_t i = 0; i < count; ++i) {
    starts[i] = {&body, i};
    threads[i] = CreateThread(nullptr, 0, run_one, &starts[i], 0, nullptr);
    if (threads[i] == nullptr) {
      std::fprintf(stderr, "CreateThread failed\n");
      std::abort();
    }
  }
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
}

#else

std::size_t processor_count() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& body) {
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t i = 0; i < count; ++i) threads.emplace_back(body, i);
  for (std::thread& thread : threads) thread.join();
}

#endif

}  // namespace tolmarex::test
