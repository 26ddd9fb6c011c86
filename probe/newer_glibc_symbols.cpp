// SPDX-License-Identifier: MIT
// What the C++ runtime of the compiler, linked into the release's probe, asks of a glibc newer
// than the one the probe is built against (Debian 11's), defined here so that the probe runs on
// every glibc since the first of its platform's 64-bit versions.  Each is defined only where the
// glibc of the build lacks it; the probe does not export them, so a newer glibc keeps its own.
#include <features.h>

#if !__GLIBC_PREREQ(2, 32)
// glibc 2.32 and later set it while a process has one thread, and the runtime then counts the
// references of its strings and exceptions without atomic operations.  Never set, it counts them
// atomically: right in every process.
extern "C" {
char __libc_single_threaded = 0;
}
#endif

#if !__GLIBC_PREREQ(2, 35)
#include "loaded_object.h"

// glibc 2.35's layout on x86-64 and aarch64 (<bits/dl_find_object.h>), for the unwinder, which
// reads the frame table of the object that holds a return address from it.  Without an answer no
// exception could be caught.
struct dl_find_object {
  unsigned long long dlfo_flags;
  const void* dlfo_map_start;
  const void* dlfo_map_end;
  struct link_map* dlfo_link_map;
  const void* dlfo_eh_frame;
  unsigned long long reserved[7];
};

extern "C" int _dl_find_object(void* address, dl_find_object* result) {
  tolmarex::probe::LoadedObject found;
  if (!tolmarex::probe::find_loaded_object(address, found)) return -1;
  *result = dl_find_object{};
  result->dlfo_map_start = found.map_start;
  result->dlfo_map_end = found.map_end;
  result->dlfo_eh_frame = found.eh_frame;
  return 0;
}
#endif
