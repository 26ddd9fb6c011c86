#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs tolmarex-probe's table and its CSV over the same grid and checks every cell of the table.

Each finite cell must be the CSV's number as printf's %.2f, %.5f, %.7f, %.6f or %.6e writes it
(Python's % rounds the exact value to nearest, ties to even, as the C libraries do); inf and nan
as the CSV spells them.  Each cell must end where its column's heading ends: the columns are right-
aligned, one space apart.  Over many rows this also covers the rows that straddle the pieces in
which the probe writes its output.
"""

import argparse
import subprocess
import sys

HEADINGS = ["T [K]", "M [g/mol]", "Cp [kJ/(mol K)]", "H [kJ/mol]", "mu [Pa s]"]
FORMATS = ["%.2f", "%.5f", "%.7f", "%.6f", "%.6e"]


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} exited with {done.returncode}: {done.stderr}")
    return done.stdout.replace("\r\n", "\n").split("\n")


def widths(heading_line):
    """Each column's width, from where its heading ends."""
    ends, start = [], 0
    for heading in HEADINGS:
        start = heading_line.index(heading, start) + len(heading)
        ends.append(start)
    return [ends[0]] + [end - before - 1 for before, end in zip(ends, ends[1:])]


def expected_cell(text, form):
    value = float(text)
    return form % value if abs(value) != float("inf") and value == value else text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emulator", default="", help="runs the probe, A|B for 'A B'")
    parser.add_argument("probe")
    parser.add_argument("arguments", nargs=argparse.REMAINDER, help="the probe's --t and --x")
    args = parser.parse_args()
    command = [p for p in args.emulator.split("|") if p] + [args.probe] + args.arguments
    csv = run(command + ["--csv"])[1:-1]
    table = run(command)
    # The mixture line, a blank line, the headings, the rows, a blank line, the reaction.
    rows = table[3:3 + len(csv)]
    if table[3 + len(csv)] != "":
        print(f"the table has more rows than the CSV's {len(csv)}", file=sys.stderr)
        return 1
    column_widths = widths(table[2])
    for number, (row, line) in enumerate(zip(rows, csv), start=4):
        cells = [expected_cell(text, form) for text, form in zip(line.split(","), FORMATS)]
        want = " ".join(cell.rjust(width) for cell, width in zip(cells, column_widths))
        if row != want:
            print(f"table line {number}:\n  {row!r}\nexpected, from the CSV's {line}:\n  {want!r}",
                  file=sys.stderr)
            return 1
    print(f"table: {len(rows)} rows are the CSV's numbers, in columns {column_widths} wide")
    return 0


if __name__ == "__main__":
    sys.exit(main())
