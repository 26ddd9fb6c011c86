#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where the model holds: each component's heat capacity against published ideal-gas data, and
the viscosity against gas data.  Writes the section of docs/model.md between its markers, the
plot docs/validity.svg and the temperatures at which include/tolmarex.h says each heat capacity
holds, from the model's own constants (reference/reference_values.py) and the published values
below.  With no option, the script rewrites all three.
"""

import argparse
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def parse_arguments(arguments):
    parser = argparse.ArgumentParser(prog="scripts/model/validity.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     allow_abbrev=False)
    parser.add_argument("--check", action="store_true",
                        help="fail unless both are what would be written")
    return parser.parse_args(arguments)


if __name__ == "__main__":
    # --help and a wrong argument end here, before the reference is imported (and compiled).
    ARGUMENTS = parse_arguments(sys.argv[1:])

sys.path.insert(0, str(ROOT / "reference"))
import reference_values as model  # noqa: E402

NAMES = ("methylcyclohexane", "toluene", "hydrogen", "nitrogen")
BEGIN = "<!-- validity: written by scripts/model/validity.py; do not edit by hand -->"
END = "<!-- end of validity -->"


def shomate(ranges, t):
    """Cp in J/(mol K) from the NIST Chemistry WebBook's Shomate equation,
    Cp = A + B s + C s^2 + D s^3 + E / s^2 with s = T / 1000."""
    for low, high, (a, b, c, d, e) in ranges:
        if low <= t <= high:
            s = t / 1000.0
            return a + b * s + c * s * s + d * s ** 3 + e / (s * s)
    raise ValueError(t)


# Hydrogen and nitrogen: the Shomate equations of the NIST Chemistry WebBook, fitted to the
# NIST-JANAF Thermochemical Tables (M. W. Chase, Jr., J. Phys. Chem. Ref. Data, Monograph 9,
# 1998).  They give 28.836 and 29.124 J/(mol K) at 298.15 K, the tables' values.
HYDROGEN = [(298.0, 1000.0, (33.066178, -11.363417, 11.432816, -2.772874, -0.158558)),
            (1000.0, 2500.0, (18.563083, 12.257357, -2.859786, 0.268238, 1.977990)),
            (2500.0, 6000.0, (43.413560, -4.293079, 1.272428, -0.096876, -20.533862))]
NITROGEN = [(100.0, 500.0, (28.98641, 1.853978, -9.647459, 16.63537, 0.000117)),
            (500.0, 2000.0, (19.50583, 19.88705, -8.598535, 1.369784, 0.527601)),
            (2000.0, 6000.0, (35.51872, 1.128728, -0.196103, 0.014662, -4.553760))]
SHOMATE_TEMPERATURES = (300.0, 500.0, 800.0, 1000.0, 1500.0, 2000.0, 3000.0)

# Methylcyclohexane and toluene: ideal-gas values of the NIST Chemistry WebBook.
# Methylcyclohexane: the TRC values (NIST / TRC thermodynamic tables) at 300, 500 and 800 K.
# Toluene: 69.85 J/(mol K) at 200 K (Draeger, 1985), 103.7 +- 0.4 at 298.15 K, and
# 130.08 +- 0.26 at 371.20 K (Scott, Guthrie et al., 1962).
PUBLISHED = {
    0: [(300.0, 136.7), (500.0, 229.9), (800.0, 323.5)],
    1: [(200.0, 69.85), (298.15, 103.7), (371.20, 130.08)],
    2: [(t, shomate(HYDROGEN, t)) for t in SHOMATE_TEMPERATURES],
    3: [(t, shomate(NITROGEN, t)) for t in SHOMATE_TEMPERATURES],
}
SOURCES = {
    0: "NIST Chemistry WebBook, TRC ideal-gas values",
    1: "NIST Chemistry WebBook: Draeger 1985 (200 K), 103.7 ± 0.4 (298.15 K), Scott et al. 1962 (371.2 K)",
    2: "NIST Chemistry WebBook, Shomate equation after NIST-JANAF (Chase 1998)",
    3: "NIST Chemistry WebBook, Shomate equation after NIST-JANAF (Chase 1998)",
}

# Gas viscosities at 300 K and about 1 bar, in Pa s: NIST Chemistry WebBook, Thermophysical
# Properties of Fluid Systems (hydrogen after Muzny et al. 2013, nitrogen after Lemmon and
# Jacobsen 2004).
GAS_VISCOSITY = {2: (300.0, 8.95e-6), 3: (300.0, 17.9e-6)}


def cp(i, t):
    """The model's Cp_i(T) in J/(mol K), as the library evaluates it."""
    return ((model.CPD[i] * t + model.CPC[i]) * t + model.CPB[i]) * t + model.CPA[i]


def mu(i, t):
    """The model's mu_i(T) in Pa s."""
    return 0.001 * math.pow(10.0, (1.0 / t - 1.0 / model.VISTO[i]) * model.VISB[i])


def deviation(i, t, published):
    return 100.0 * (cp(i, t) - published) / published


def section():
    lines = [BEGIN, "", "## Where the model holds", ""]
    lines += [
        "The heat-capacity polynomials and the viscosity correlation are the model's own; the "
        "library evaluates them exactly as written, wherever a host calls them. How far they are "
        "from published ideal-gas data is for the engineer to judge. This section is written by "
        "[`scripts/model/validity.py`](../scripts/model/validity.py) from the model's constants and the "
        "published values it lists, and a test keeps it current.",
        "",
        "### Heat capacity against published ideal-gas data",
        "",
        "| component | T [K] | model Cp [J/(mol·K)] | published Cp [J/(mol·K)] | model − published |",
        "|---|---|---|---|---|",
    ]
    for i in range(4):
        for t, published in PUBLISHED[i]:
            lines.append(f"| {NAMES[i]} | {t:g} | {cp(i, t):.1f} | {published:.4g} | "
                         f"{deviation(i, t, published):+.1f} % |")
    lines += ["", "Sources:", ""]
    for i in range(4):
        lines.append(f"- {NAMES[i]}: {SOURCES[i]}.")
    lines += ["", "Where each polynomial stays within 3 % of those values, over the temperatures "
              "listed (no statement is made outside them):", ""]
    for i in range(4):
        worst = max(abs(deviation(i, t, p)) for t, p in PUBLISHED[i])
        lines.append(f"- {NAMES[i]}: {describe(within(i), [t for t, _ in PUBLISHED[i]])}; "
                     f"the largest deviation listed is {worst:.1f} %.")
    lines += [
        "",
        "The polynomials turn negative outside their range: methylcyclohexane's Cp is "
        f"{cp(0, 50.0):.1f} J/(mol·K) at 50 K and nitrogen's {cp(3, 3000.0):.1f} at 3000 K. The "
        "library computes them there all the same.",
        "",
        "### Viscosity",
        "",
        "The viscosity correlation, log₁₀ μᵢ = VISBᵢ (1/T − 1/VISTOᵢ), has the form of a "
        "liquid-viscosity correlation: with every VISB positive, each component's viscosity falls "
        "as the temperature rises. A gas's viscosity rises with temperature, so the correlation "
        "departs from gas data, and increasingly so away from where it was fitted. At 300 K:",
        "",
        "| component | model μ [Pa·s] | gas μ at about 1 bar [Pa·s] | model / gas |",
        "|---|---|---|---|",
    ]
    for i, (t, gas) in GAS_VISCOSITY.items():
        lines.append(f"| {NAMES[i]} | {mu(i, t):.3g} | {gas:.3g} | {mu(i, t) / gas:.2f} |")
    lines += [
        "",
        "Source of the gas values: NIST Chemistry WebBook, Thermophysical Properties of Fluid "
        "Systems (hydrogen after Muzny et al. 2013, nitrogen after Lemmon and Jacobsen 2004). "
        "The library keeps computing exactly the correlation above; this is documentation, not a "
        "change.",
        "",
        "![Model heat capacity of each component against the published points](validity.svg)",
        "",
        END,
    ]
    return "\n".join(lines) + "\n"


def within(i):
    """The published temperatures at which component i's polynomial is within 3 % of the value."""
    return [t for t, p in PUBLISHED[i] if abs(deviation(i, t, p)) <= 3.0]


def header_line(i):
    """The header's line for component i: where its heat capacity holds, as a span where the
    temperatures within 3 % follow one another in the list, else one by one."""
    temperatures = sorted(t for t, _ in PUBLISHED[i])
    good = sorted(within(i))
    if not good:
        where = "at none of them"
    elif len(good) == 1:
        where = f"at {good[0]:g} K"
    elif temperatures[temperatures.index(good[0]):][:len(good)] == good:
        where = f"from {good[0]:g} K to {good[-1]:g} K"
    else:
        where = "at " + ", ".join(f"{t:g} K" for t in good)
    return f" *   {NAMES[i]:<18} {where}"


HEADER_LINE = re.compile(r"^ \*   (" + "|".join(NAMES) + r") +(from|at) .*$")


def header(text):
    """include/tolmarex.h with its line for each component rewritten, or None where it has not
    exactly one such line for each, in component order."""
    lines = text.split("\n")
    found = [n for n, line in enumerate(lines) if HEADER_LINE.match(line)]
    if [HEADER_LINE.match(lines[n]).group(1) for n in found] != list(NAMES):
        return None
    for i, n in enumerate(found):
        lines[n] = header_line(i)
    return "\n".join(lines)


def describe(within, all_temperatures):
    def kelvin(ts):
        return ", ".join(f"{t:g} K" for t in ts)

    if not within:
        return "at none of the temperatures listed"
    if len(within) == len(all_temperatures):
        return f"at every temperature listed, {min(within):g} K to {max(within):g} K"
    outside = [t for t in all_temperatures if t not in within]
    return f"at {kelvin(within)}, not at {kelvin(outside)}"


def plot():
    """Four panels, each component's model Cp as a line and the published values as points."""
    width, height, pad = 260, 200, 40
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{4 * width}" height="{height + 30}" '
             'font-family="sans-serif" font-size="11">',
             "<!-- written by scripts/model/validity.py; do not edit by hand -->",
             f'<rect width="{4 * width}" height="{height + 30}" fill="white"/>']
    for i in range(4):
        temperatures = [t for t, _ in PUBLISHED[i]]
        low, high = min(temperatures) * 0.8, max(temperatures) * 1.05
        ts = [low + (high - low) * k / 100 for k in range(101)]
        values = [cp(i, t) for t in ts] + [p for _, p in PUBLISHED[i]]
        bottom, top = min(values) * 0.95, max(values) * 1.05
        x0 = i * width

        def x(t):
            return x0 + pad + (width - pad - 10) * (t - low) / (high - low)

        def y(v):
            return 10 + (height - pad) * (top - v) / (top - bottom)

        parts.append(f'<rect x="{x0 + pad}" y="10" width="{width - pad - 10}" '
                     f'height="{height - pad}" fill="none" stroke="#888"/>')
        line = " ".join(f"{x(t):.1f},{y(cp(i, t)):.1f}" for t in ts)
        parts.append(f'<polyline points="{line}" fill="none" stroke="#1f5fa8" stroke-width="2"/>')
        for t, p in PUBLISHED[i]:
            parts.append(f'<circle cx="{x(t):.1f}" cy="{y(p):.1f}" r="3.5" fill="#c0392b"/>')
        parts.append(f'<text x="{x0 + pad}" y="{height - 12}">{low:.0f} K</text>')
        parts.append(f'<text x="{x0 + width - 10}" y="{height - 12}" text-anchor="end">'
                     f'{high:.0f} K</text>')
        parts.append(f'<text x="{x0 + pad - 4}" y="18" text-anchor="end">{top:.0f}</text>')
        parts.append(f'<text x="{x0 + pad - 4}" y="{height - pad + 10}" text-anchor="end">'
                     f'{bottom:.0f}</text>')
        parts.append(f'<text x="{x0 + width / 2 + 15}" y="{height + 5}" text-anchor="middle">'
                     f'{NAMES[i]}: Cp [J/(mol K)]</text>')
    parts.append(f'<text x="10" y="{height + 25}">line: the model; points: the published '
                 'ideal-gas values</text>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main(arguments):
    document = ROOT / "docs" / "model.md"
    picture = ROOT / "docs" / "validity.svg"
    public_header = ROOT / "include" / "tolmarex.h"
    header_text = header(public_header.read_text(encoding="utf-8"))
    if header_text is None:
        print(f"{public_header}: no line for each component, in their order, that matches "
              f"{HEADER_LINE.pattern}", file=sys.stderr)
        return 1
    text = document.read_text(encoding="utf-8")
    if BEGIN in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1].lstrip("\n")
    else:
        head, tail = text.rstrip("\n") + "\n\n", ""
    written = head + section() + ("\n" + tail if tail else "")
    if arguments.check:
        stale = [str(p) for p, new in ((document, written), (picture, plot()),
                                       (public_header, header_text))
                 if not p.exists() or p.read_text(encoding="utf-8") != new]
        if stale:
            print("out of date, run scripts/model/validity.py: " + ", ".join(stale),
                  file=sys.stderr)
            return 1
        return 0
    for path, new in ((document, written), (picture, plot()), (public_header, header_text)):
        if not path.exists() or path.read_text(encoding="utf-8") != new:
            path.write_text(new, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(ARGUMENTS))
