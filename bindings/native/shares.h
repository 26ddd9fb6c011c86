// SPDX-License-Identifier: MIT
// Work split into contiguous shares of a range of points, each share on a thread of its own, by
// plain POSIX or Win32 threads: no C++ runtime, no exception, no allocation.  The threads live
// for one call and are joined before it returns, so that nothing outlives it: a fork() after a
// call, or unloading the file, finds no thread of it.
#ifndef TOLMAREX_ARRAYS_SHARES_H
#define TOLMAREX_ARRAYS_SHARES_H

#include <stdint.h>

#include "tolmarex_arrays.h"

namespace tolmarex::arrays {

// The workers' records live on the caller's stack: within one page on every target.
constexpr int64_t kMostShares = TOLMAREX_ARRAYS_MOST_THREADS;

// How many CPUs this process may run on, from its affinity mask; 1 where it cannot be read.
int64_t process_cpus();

// What share number `share` does: the points from `first` up to, not including, `end`.
using Work = void (*)(const void* context, int64_t share, int64_t first, int64_t end);

// work(context, share, first, end) over the points 0 to n - 1 in `shares` contiguous shares of
// sizes that differ by at most one, numbered in order from 0: the calling thread takes the first,
// a thread of its own each of the others.  A share whose thread cannot be started is done on the
// calling thread. Returns once every share is done.  shares is 1 to kMostShares and at most n.
void run_shares(Work work, const void* context, int64_t n, int64_t shares);

}  // namespace tolmarex::arrays

#endif
