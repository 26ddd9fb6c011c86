// SPDX-License-Identifier: MIT
// A library whose load-time code never returns (TOLMAREX_TEST_LOAD_HANGS) or crashes, for the
// probe's own test: the check must name the fault within its time limit, though no routine was
// ever reached.  The code runs as the library is loaded: as a constructor on Linux, from DllMain
// on Windows.
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

void fault_at_load() {
#if defined(TOLMAREX_TEST_LOAD_HANGS)
  volatile int spinning = 1;  // each read is a side effect: the loop stays
  while (spinning != 0) {
  }
#else
  // Both volatile: the compiler can neither see that the address is null nor drop the store.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;  // NOLINT(clang-analyzer-core.NullDereference): the crash is the fixture
#endif
}

}  // namespace

#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) fault_at_load();
  return TRUE;
}
#else
__attribute__((constructor)) static void at_load() {
  fault_at_load();
}
#endif
