// SPDX-License-Identifier: MIT
// The entry point of tolmarex.dll.  The library has nothing to set up or tear down, for the
// process or for any thread, so it is linked without the C runtime's start-up code and this is
// all that runs when a host loads or unloads it, or starts or ends a thread: it returns TRUE.
extern "C" int tolmarex_dll_entry(void* /*module*/, unsigned long /*reason*/, void* /*reserved*/) {
  return 1;
}
