/* SPDX-License-Identifier: MIT */
/* Links against tolmarex and checks one result: pure hydrogen has 2.016 g/mol. */
#include <stdio.h>

#include "tolmarex.h"

int main(void) {
  const double x[] = {0.0, 0.0, 1.0, 0.0};
  const int64_t nc = 4, ix[] = {1}, iy[] = {1};
  double y[1] = {0.0};
  KR47ZD_PUAVMOLW(x, &nc, y, NULL, ix, iy, NULL);
  printf("mean molar mass of hydrogen: %.17g g/mol\n", y[0]);
  return y[0] == 2.016 ? 0 : 1;
}
