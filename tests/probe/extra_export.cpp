// SPDX-License-Identifier: MIT
// One export more than the six routines, for the probe's own test: a host sees every name a
// library exports, so --check must report this one and fail.
#if defined(_WIN32)
#define TOLMAREX_TEST_EXPORT __declspec(dllexport)
#else
#define TOLMAREX_TEST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TOLMAREX_TEST_EXPORT int tolmarex_extra_export() {
  return 7;
}
