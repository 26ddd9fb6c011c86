/* A minimal host in plain C: loads the library at run time by file name, looks the viscosity
 * routine up by its exported name and calls it with the argument block.
 *
 *   host LIBRARY-FILE */
#include <stdint.h>
#include <stdio.h>

#include "tolmarex.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

typedef void routine(const double*, const int64_t*, double*, const int64_t*, const int64_t*,
                     const int64_t*, void*);

static routine* find_routine(const char* library, const char* name) {
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(library);
  return module ? (routine*)(void (*)(void))GetProcAddress(module, name) : NULL;
#else
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  routine* found = NULL;
  if (handle) *(void**)&found = dlsym(handle, name);
  return found;
#endif
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY-FILE\n", argv[0]);
    return 2;
  }
  routine* viscosity = find_routine(argv[1], "KR47ZD_PUGVISC");
  if (viscosity == NULL) {
    fprintf(stderr, "cannot load KR47ZD_PUGVISC from %s\n", argv[1]);
    return 1;
  }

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
