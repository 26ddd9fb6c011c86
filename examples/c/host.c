/* SPDX-License-Identifier: MIT */
/* A minimal host in plain C: loads the library at run time by file name, looks the viscosity
 * routine up by its exported name and calls it with the argument block.  Every failure is one
 * line with the system's own text.
 *
 *   host LIBRARY-FILE */
#include <stdint.h>
#include <stdio.h>

#include "tolmarex.h"

#if defined(_WIN32)
#include <windows.h>
/* after windows.h, whose types it uses */
#include <shellapi.h>
#else
#include <dlfcn.h>
#endif

#if defined(_WIN32)
/* The routine NAME of the library in the file LIBRARY, or NULL after printing why not.  The path
 * is wide: Windows paths are UTF-16, and a narrow string in the ANSI code page cannot spell them
 * all. */
static tolmarex_routine* find_routine(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  FARPROC found = module == NULL ? NULL : GetProcAddress(module, name);
  if (found == NULL) {
    DWORD error = GetLastError();
    wchar_t text[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                  error, 0, text, 512, NULL);
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r')) --length;
    text[length] = L'\0';
    fprintf(stderr, "cannot use %s from %ls: %ls (Windows error %lu)\n", name, library, text,
            (unsigned long)error);
    return NULL;
  }
  return (tolmarex_routine*)(void (*)(void))found;
}
#else
/* The routine NAME of the library in the file LIBRARY, or NULL after printing why not. */
static tolmarex_routine* find_routine(const char* library, const char* name) {
  tolmarex_routine* found = NULL;
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle != NULL) *(void**)&found = dlsym(handle, name);
  if (found == NULL) fprintf(stderr, "cannot use %s: %s\n", name, dlerror());
  return found;
}
#endif

int main(int argc, char** argv) {
  tolmarex_routine* viscosity = NULL;
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY-FILE\n", argv[0]);
    return 2;
  }
#if defined(_WIN32)
  {
    /* main() gets its arguments in the ANSI code page; the wide command line has the path as
     * typed. */
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == NULL || count != 2) {
      fprintf(stderr, "cannot read the command line (Windows error %lu)\n",
              (unsigned long)GetLastError());
      return 2;
    }
    viscosity = find_routine(wide[1], "KR47ZD_PUGVISC");
    LocalFree(wide);
  }
#else
  viscosity = find_routine(argv[1], "KR47ZD_PUGVISC");
#endif
  if (viscosity == NULL) return 1;

  /* The temperature at position 7 of X, the fractions at 11 to 14; position 3 is the second
   * input block, which the routine does not read.  The result goes to position 5 of Y. */
  double x[14] = {0};
  double y[5] = {0};
  const int64_t nc = 4, ix[] = {7, 3, 11}, iy[] = {5};
  x[7 - 1] = 650.0;
  x[11 - 1] = 0.25; /* methylcyclohexane */
  x[12 - 1] = 0.05; /* toluene */
  x[13 - 1] = 0.6;  /* hydrogen */
  x[14 - 1] = 0.1;  /* nitrogen */
  viscosity(x, &nc, y, NULL, ix, iy, NULL);

  printf("viscosity at %.2f K: %.6e Pa s\n", x[7 - 1], y[5 - 1]);
  return y[5 - 1] > 2.55e-5 && y[5 - 1] < 2.56e-5 ? 0 : 1;
}
