#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Expected results for the tolmarex test tables, worked out apart from the library's code.

Every formula is evaluated here in binary64 (Python floats), one operation at a time and in the
order the library documents, so the values are what a correct build must give bit for bit.  The
viscosity goes through this machine's pow(), as the library's does on its own platform.  With
no option, the script prints the table.

That the table tells every plausible wrong evaluation from the right one is checked by
reference/wrong_evaluations.py, which builds on this module; this one imports nothing of the
project's.
"""

import argparse
import math
import struct
import sys

MW = (98.189, 92.141, 2.016, 28.013)
CPA = (-61.919, -24.355, 27.143, 31.15)
CPB = (0.7841, 0.5124, 0.009273, -0.01356)
CPC = (-0.0004438, -0.0002765, -0.0000138, 0.00002679)
CPD = (9.365e-8, 4.911e-8, 7.645e-9, -1.168e-8)
VISB = (528.41, 467.33, 13.82, 90.3)
VISTO = (271.58, 255.24, 5.39, 46.14)
KF = 1.92533e-4
KB = 16000.0
NU = (-1.0, 1.0, 3.0, 0.0)

NAN = float("nan")
FEED = (0.25, 0.05, 0.6, 0.1)

# name, T in K, NC, the four values of the composition block (values past NC are never read).
PROPERTY_CASES = [
    ("pure methylcyclohexane, 300 K", 300.0, 4, (1.0, 0.0, 0.0, 0.0)),
    ("pure toluene, 600 K", 600.0, 4, (0.0, 1.0, 0.0, 0.0)),
    ("pure hydrogen, 600 K", 600.0, 4, (0.0, 0.0, 1.0, 0.0)),
    ("pure nitrogen, 600 K", 600.0, 4, (0.0, 0.0, 0.0, 1.0)),
    ("pure methylcyclohexane at its VISTO", 271.58, 4, (1.0, 0.0, 0.0, 0.0)),
    ("pure toluene at its VISTO", 255.24, 4, (0.0, 1.0, 0.0, 0.0)),
    ("pure hydrogen at its VISTO", 5.39, 4, (0.0, 0.0, 1.0, 0.0)),
    ("pure nitrogen at its VISTO", 46.14, 4, (0.0, 0.0, 0.0, 1.0)),
    ("equimolar, 500 K", 500.0, 4, (0.25, 0.25, 0.25, 0.25)),
    ("fractions of 0.5 each, 500 K", 500.0, 4, (0.5, 0.5, 0.5, 0.5)),
    ("feed, 300 K", 300.0, 4, FEED),
    ("feed, 450 K", 450.0, 4, FEED),
    ("feed, 650 K", 650.0, 4, FEED),
    ("feed, 800 K", 800.0, 4, FEED),
    ("feed at 273.15 K", 273.15, 4, FEED),
    ("feed below 273.15 K, 250 K", 250.0, 4, FEED),
    ("fractions not summing to 1, 700 K", 700.0, 4, (0.4, 0.3, 0.9, 0.2)),
    ("NC = 1", 400.0, 1, (0.7, 0.2, 0.05, 0.05)),
    ("NC = 2 leaves hydrogen and nitrogen out", 400.0, 2, (0.3, 0.7, 0.5, 0.5)),
    ("NC = 3 leaves nitrogen out", 650.0, 3, FEED),
    ("NC = 7 counts as 4", 650.0, 7, FEED),
    ("NC = 0, 300 K", 300.0, 0, FEED),
    ("NC = 0, 250 K", 250.0, 0, FEED),
    ("NC = -1, T NaN", NAN, -1, FEED),
    # The enthalpy still applies its formula: 0 * (T - 273.15) is 0 * inf, a NaN, at T = +-inf.
    ("NC = 0, T = +inf", math.inf, 0, FEED),
    ("NC = -1, T = -inf", -math.inf, -1, FEED),
    # Fractions and temperatures that are not dyadic, so that every product rounds: a sum in
    # another order or grouping, or a fused step, gives other bits.
    ("non-dyadic fractions, 333.3 K", 333.3, 4, (0.17, 0.29, 0.41, 0.13)),
    ("non-dyadic fractions, 777.7 K", 777.7, 4, (0.05, 0.15, 0.65, 0.15)),
    ("hydrogen's Cp steps cancel, 1805.3 K", 1805.3, 4, (0.11, 0.23, 0.37, 0.29)),
    ("nitrogen's Cp steps cancel, 2293.7 K", 2293.7, 4, (0.13, 0.19, 0.31, 0.37)),
    # Zero results whose sign the start value of the sum decides: +0.0 + (-0.0) is +0.0.
    ("NC = 1 with a fraction of -0.0", 400.0, 1, (-0.0, 0.2, 0.3, 0.4)),
    ("NC = 1 with a fraction of 0.0 where Cp < 0, 50 K", 50.0, 1, (0.0, 0.2, 0.3, 0.4)),
    ("every fraction -0.0, 300 K", 300.0, 4, (-0.0, -0.0, -0.0, -0.0)),
    # Rows that every other order of their sum changes: reference/wrong_evaluations.py --write
    ("NC = 3, each other sum order changes every result, 300 K",
     300.0, 3, (0.4, 0.5, 0.1, 0.5)),
    ("NC = 4, each other sum order changes molar mass, heat capacity, enthalpy, 500 K",
     500.0, 4, (0.05, 0.05, 0.7, 0.2)),
    ("NC = 4, each other sum order changes viscosity, 350 K",
     350.0, 4, (0.2, 0.25, 0.35, 0.2)),
    # End of the rows that reference/wrong_evaluations.py --write writes.
]

# Viscosity over a grid of temperatures and compositions, to compare platforms' pow().
VISCOSITY_GRID_COMPOSITIONS = [
    (1.0, 0.0, 0.0, 0.0),
    (0.0, 1.0, 0.0, 0.0),
    (0.0, 0.0, 1.0, 0.0),
    (0.0, 0.0, 0.0, 1.0),
    FEED,
    (0.4, 0.3, 0.2, 0.1),
]
VISCOSITY_GRID_TEMPERATURES = [250.0 + 25.0 * k for k in range(31)]

# name, concentrations c1, c2, c3 (methylcyclohexane, toluene, hydrogen).
REACTION_CASES = [
    ("forward only", (1.0, 0.0, 0.0)),
    ("backward only", (0.0, 1.0, 0.1)),
    ("feed", (0.25, 0.05, 0.6)),
    ("forward wins", (2.0, 0.001, 0.01)),
    ("backward wins", (0.5, 0.2, 0.01)),
    ("near equilibrium", (1.0, 1.0, (KF / KB) ** (1.0 / 3.0))),
    ("all zero", (0.0, 0.0, 0.0)),
    # Concentrations that are not dyadic, so that KF c1 rounds, near equilibrium too, where a
    # fused forward or backward term gives other bits.
    ("non-dyadic", (0.3, 0.7, 0.2)),
    ("non-dyadic near equilibrium", (0.3, 0.7, (KF * 0.3 / (KB * 0.7)) ** (1.0 / 3.0))),
]


def components_in(nc):
    return max(0, min(nc, 4))


def molar_mass(nc, x):
    s = 0.0
    for i in range(components_in(nc)):
        s = s + x[i] * MW[i]
    return s


def heat_capacity_sum(t, nc, x):
    s = 0.0
    for i in range(components_in(nc)):
        cp = ((CPD[i] * t + CPC[i]) * t + CPB[i]) * t + CPA[i]
        s = s + x[i] * cp
    return s


def heat_capacity(t, nc, x):
    return heat_capacity_sum(t, nc, x) * 0.001 if components_in(nc) > 0 else 0.0


def enthalpy(t, nc, x):
    return (heat_capacity_sum(t, nc, x) * 0.001) * (t - 273.15)


def viscosity(t, nc, x):
    n = components_in(nc)
    if n == 0:
        return 0.0
    inverse_t = 1.0 / t
    s = 0.0
    for i in range(n):
        exponent = (inverse_t - 1.0 / VISTO[i]) * VISB[i]
        s = s + x[i] * math.pow(10.0, exponent)
    return 0.001 * s


def rate(c):
    return (KF * c[0]) - ((((KB * c[2]) * c[2]) * c[2]) * c[1])


def hexfloat(v):
    if math.isnan(v):
        return "kNaN"
    return v.hex()


def decimal(v):
    if math.isinf(v):
        return "kInfinity" if v > 0 else "-kInfinity"
    return "kNaN" if math.isnan(v) else repr(v)


def table():
    lines = [
        "// SPDX-License-Identifier: MIT",
        "// Expected results, generated by reference/reference_values.py; do not edit by hand.",
        "// Inputs are decimal (nearest binary64), results are exact bits as hexadecimal floats.",
        "",
        "inline constexpr PropertyCase kPropertyCases[] = {",
    ]
    for name, t, nc, x in PROPERTY_CASES:
        lines.append(f'    {{"{name}", {decimal(t)}, {nc}, {{{", ".join(map(decimal, x))}}},')
        lines.append(
            f"     {hexfloat(molar_mass(nc, x))}, {hexfloat(heat_capacity(t, nc, x))},"
            f" {hexfloat(enthalpy(t, nc, x))}, {hexfloat(viscosity(t, nc, x))}}},"
        )
    lines += ["};", "", "inline constexpr ViscosityCase kViscosityGrid[] = {"]
    for x in VISCOSITY_GRID_COMPOSITIONS:
        for t in VISCOSITY_GRID_TEMPERATURES:
            lines.append(f"    {{{decimal(t)}, {{{', '.join(map(decimal, x))}}}, {hexfloat(viscosity(t, 4, x))}}},")
    lines += ["};", "", "// The rate constants, for tests that weigh the rate's two terms apart from the library.",
              f"inline constexpr double kKF = {hexfloat(KF)};  // {decimal(KF)}",
              f"inline constexpr double kKB = {hexfloat(KB)};  // {decimal(KB)}",
              "", "inline constexpr ReactionCase kReactionCases[] = {"]
    for name, c in REACTION_CASES:
        r = rate(c)
        source = ", ".join(hexfloat(nu * r) for nu in NU)
        lines.append(f'    {{"{name}", {{{", ".join(map(decimal, c))}}}, {hexfloat(r)}, {{{source}}}}},')
    lines.append("};")
    return "\n".join(lines) + "\n"


def bits_table():
    """The table as bit patterns, one case a line, for hosts in languages that read no hexadecimal
    floats: "property T NC X1 X2 X3 X4 MOLAR_MASS HEAT_CAPACITY ENTHALPY VISCOSITY" and
    "reaction C1 C2 C3 RATE S1 S2 S3 S4", every value as 16 hexadecimal digits."""
    def b(v):
        return "%016x" % struct.unpack("<Q", struct.pack("<d", v))[0]
    lines = []
    for _, t, nc, x in PROPERTY_CASES:
        results = (molar_mass(nc, x), heat_capacity(t, nc, x), enthalpy(t, nc, x), viscosity(t, nc, x))
        lines.append(" ".join(["property", b(t), str(nc)] + [b(v) for v in x] + [b(v) for v in results]))
    for _, c in REACTION_CASES:
        r = rate(c)
        lines.append(" ".join(["reaction"] + [b(v) for v in c] + [b(r)] + [b(nu * r) for nu in NU]))
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(prog="reference/reference_values.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     allow_abbrev=False)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", metavar="FILE",
                      help="fail unless FILE holds exactly what would be printed")
    mode.add_argument("--bits", action="store_true",
                      help="print the table as bit patterns, for other hosts")
    arguments = parser.parse_args(argv[1:])
    if arguments.bits:
        sys.stdout.write(bits_table())
        return 0
    text = table()
    if arguments.check is not None:
        with open(arguments.check, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{arguments.check} differs from what {argv[0]} computes; regenerate it",
                      file=sys.stderr)
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
