/* SPDX-License-Identifier: MIT */
/* Links against tolmarex and checks one result: pure hydrogen has hydrogen's molar mass. */
#include <stdio.h>

#include "tolmarex.h"

/* written by scripts/model/write_model_numbers.py from the reference; do not edit by hand */
#define HYDROGEN_MOLAR_MASS 2.016
/* end of what scripts/model/write_model_numbers.py writes */

int main(void) {
  const double x[] = {0.0, 0.0, 1.0, 0.0};
  const int64_t nc = 4, ix[] = {1}, iy[] = {1};
  double y[1] = {0.0};
  KR47ZD_PUAVMOLW(x, &nc, y, NULL, ix, iy, NULL);
  printf("mean molar mass of hydrogen: %.17g g/mol\n", y[0]);
  return y[0] == HYDROGEN_MOLAR_MASS ? 0 : 1;
}
