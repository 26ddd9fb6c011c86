// SPDX-License-Identifier: MIT
// The threads of shares.h: pthreads on Linux, Win32 threads on Windows.
#include "shares.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Where pthread_create() and pthread_join() come from.
//
// glibc 2.34 moved them from libpthread into libc under a new symbol version; a file bound to it
// does not load on older systems.  The first version of each platform, which every glibc keeps,
// is the same function, and libpthread.so.0, which the file also needs (see CMakeLists.txt),
// defines it where glibc is older.
#if defined(__GLIBC__) && defined(__x86_64__)
__asm__(".symver pthread_create, pthread_create@GLIBC_2.2.5");
__asm__(".symver pthread_join, pthread_join@GLIBC_2.2.5");
#elif defined(__GLIBC__) && defined(__aarch64__)
__asm__(".symver pthread_create, pthread_create@GLIBC_2.17");
__asm__(".symver pthread_join, pthread_join@GLIBC_2.17");
#endif

namespace tolmarex::arrays {
namespace {

struct Share {
  Work work;
  const void* context;
  int64_t number, first, end;
};

void run(const Share& share) {
  share.work(share.context, share.number, share.first, share.end);
}

// The bits set in a word.
int64_t ones(unsigned long long word) {
  int64_t count = 0;
  for (; word != 0; word &= word - 1) ++count;
  return count;
}

#if defined(_WIN32)

using Thread = HANDLE;

DWORD WINAPI start(LPVOID share) {
  run(*static_cast<const Share*>(share));
  return 0;
}

bool begin(Thread& thread, Share& share) {
  thread = CreateThread(nullptr, 0, start, &share, 0, nullptr);
  return thread != nullptr;
}

void finish(Thread thread) {
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

#else

using Thread = pthread_t;

void* start(void* share) {
  run(*static_cast<const Share*>(share));
  return nullptr;
}

bool begin(Thread& thread, Share& share) {
  return pthread_create(&thread, nullptr, start, &share) == 0;
}

void finish(Thread thread) {
  pthread_join(thread, nullptr);
}

#endif

}  // namespace

int64_t process_cpus() {
#if defined(_WIN32)
  // Within the process's processor group, which is all a process runs on unless it asks.
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0) return 1;
  const int64_t count = ones(process);
#else
  // The system call itself: glibc's sched_getaffinity() and CPU_COUNT() carry symbol versions
  // newer than the first.  The kernel writes as many bytes of the mask as it has CPUs for.
  unsigned long long mask[64] = {};
  const long written = syscall(SYS_sched_getaffinity, 0, sizeof mask, mask);
  if (written <= 0) return 1;
  int64_t count = 0;
  for (long k = 0; k < written / static_cast<long>(sizeof mask[0]); ++k) count += ones(mask[k]);
#endif
  return count > 0 ? count : 1;
}

void run_shares(Work work, const void* context, int64_t n, int64_t shares) {
  Share share[kMostShares];
  Thread thread[kMostShares];
  bool started[kMostShares];
  const int64_t size = n / shares;
  const int64_t rest = n % shares;
  // Share k starts after k shares of `size` points and one more for each of the first `rest`.
  for (int64_t k = 1; k < shares; ++k) {
    const int64_t first = k * size + (k < rest ? k : rest);
    share[k] = Share{work, context, k, first, first + size + (k < rest ? 1 : 0)};
    started[k] = begin(thread[k], share[k]);
  }
  run(Share{work, context, 0, 0, size + (rest > 0 ? 1 : 0)});
  for (int64_t k = 1; k < shares; ++k) {
    if (started[k]) {
      finish(thread[k]);
    } else {
      run(share[k]);
    }
  }
}

}  // namespace tolmarex::arrays
