/* SPDX-License-Identifier: MIT */
/* A host built for the MSVC ABI, as Visual Studio builds one: compiled by clang for
 * x86_64-pc-windows-msvc and linked by lld-link against the MSVC import library tolmarex.lib,
 * without a C runtime.  It calls two routines and compares their bits with the reference table's
 * for the feed at 650 K; its exit status is 0 when both match. */
#include "tolmarex.h"

typedef void* handle;
__declspec(dllimport) handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(handle file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

/* The MSVC ABI's marker that floating point is used, which the C runtime would define. */
int _fltused = 0;

static int same_bits(double a, double b) {
  union {
    double d;
    unsigned long long u;
  } x, y;
  x.d = a;
  y.d = b;
  return x.u == y.u;
}

static void say(const char* text) {
  unsigned long length = 0, written;
  while (text[length] != '\0') ++length;
  WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

void entry(void) {
  /* The feed at 650 K: T at position 1, the unread block at 2, the fractions at 3 to 6. */
  const double x[6] = {650.0, 0.0, 0.25, 0.05, 0.6, 0.1};
  const int64_t nc = 4, ix[3] = {1, 2, 3}, ix_composition[1] = {3}, iy[1] = {1};
  /* written by scripts/model/write_model_numbers.py from the reference; do not edit by hand */
  const double expected_molar_mass = 0x1.09525460aa64cp+5;
  const double expected_heat_capacity = 0x1.a3b41ffa12cd9p-4;
  /* end of what scripts/model/write_model_numbers.py writes */
  double molar_mass = 0.0, heat_capacity = 0.0;
  KR47ZD_PUAVMOLW(x, &nc, &molar_mass, 0, ix_composition, iy, 0);
  KR47ZD_PUGHCAPMCV(x, &nc, &heat_capacity, 0, ix, iy, 0);
  if (same_bits(molar_mass, expected_molar_mass) &&
      same_bits(heat_capacity, expected_heat_capacity)) {
    say("msvc consumer: the reference bits through tolmarex.lib\n");
    ExitProcess(0);
  }
  say("msvc consumer: wrong bits\n");
  ExitProcess(1);
}
