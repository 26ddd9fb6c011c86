#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs tolmarex-probe --csv and compares every number it prints with the reference's bits.

    csv_matches_the_reference.py [--emulator=A|B] [--viscosity-ulps=N] PROBE --t GRID

Each row's temperature must be the reference's FROM + k STEP, and its molar mass, heat capacity
and enthalpy the reference's bits; the viscosity may lie N ulps away, where the target's pow() is
not glibc's.  Numbers are compared as parsed binary64 values: the probe writes the shortest form
that reads back (std::to_chars), which is unique to the bits, so equal bits are equal text.
"""

import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "reference"))
import reference_values as ref  # noqa: E402

COLUMNS = "T_K,molar_mass_g_per_mol,heat_capacity_kJ_per_mol_K,enthalpy_kJ_per_mol,viscosity_Pa_s"


def ordered(v):
    """The bits of v as an integer that counts ulps across zero."""
    b = struct.unpack("<q", struct.pack("<d", v))[0]
    return b if b >= 0 else -(b & 0x7FFFFFFFFFFFFFFF)


def ulps_apart(a, b):
    if math.isnan(a) or math.isnan(b):
        return 0 if math.isnan(a) and math.isnan(b) else math.inf
    return abs(ordered(a) - ordered(b))


def temperatures(grid):
    parts = [float(p) for p in grid.split(":")]
    if len(parts) == 1:
        return parts
    start, stop, step = parts
    k, result = 0, []
    while True:
        t = start + k * step
        if (step > 0 and t > stop) or (step < 0 and t < stop):
            return result
        result.append(t)
        k += 1


def main(argv):
    emulator, ulps, rest = [], 0, []
    for arg in argv[1:]:
        if arg.startswith("--emulator="):
            emulator = [p for p in arg.split("=", 1)[1].split("|") if p]
        elif arg.startswith("--viscosity-ulps="):
            ulps = int(arg.split("=", 1)[1])
        else:
            rest.append(arg)
    if len(rest) != 3 or rest[1] != "--t":
        print(__doc__, file=sys.stderr)
        return 2
    probe, _, grid = rest
    run = subprocess.run(emulator + [probe, "--csv", "--t", grid], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"the probe exited with {run.returncode}: {run.stderr}", file=sys.stderr)
        return 1
    lines = run.stdout.replace("\r\n", "\n").split("\n")
    if lines[0] != COLUMNS or lines[-1] != "":
        print(f"the CSV does not start with its header line or end with a newline", file=sys.stderr)
        return 1
    rows = lines[1:-1]
    expected = temperatures(grid)
    if len(rows) != len(expected):
        print(f"{len(rows)} rows, expected {len(expected)}", file=sys.stderr)
        return 1
    x, worst = ref.FEED, 0
    for number, (row, t) in enumerate(zip(rows, expected), start=2):
        got = [float(v) for v in row.split(",")]
        want = [t, ref.molar_mass(4, x), ref.heat_capacity(t, 4, x), ref.enthalpy(t, 4, x),
                ref.viscosity(t, 4, x)]
        apart = [ulps_apart(g, w) for g, w in zip(got, want)]
        worst = max(worst, apart[4])
        if len(got) != 5 or any(apart[:4]) or apart[4] > ulps:
            print(f"line {number}: {row}, expected the bits of "
                  + ",".join(repr(w) for w in want), file=sys.stderr)
            return 1
    print(f"csv: {len(rows)} rows are the reference's bits; viscosity within {worst} ulp")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
