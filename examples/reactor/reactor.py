#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A fixed-bed plug-flow reactor for methylcyclohexane dehydrogenation, C7H14 <=> C7H8 + 3 H2,
with nitrogen inert, run once isothermal and once adiabatic, on the tolmarex package and
integrated with scipy's solve_ivp.  It prints what reactor.c prints.

Assumptions (README.md beside this file says more):
- Ideal gas at a constant pressure: no pressure drop, so the viscosity is not needed.
- The rate routine is given concentrations in kmol/m3 (mol/L), c_i = y_i P / (R T).  KF is then
  taken in 1/s and KB in (m3/kmol)^3/s: the rate is in kmol per m3 of bed per second, and KF/KB,
  in (kmol/m3)^3, is the equilibrium constant in concentrations.  In another unit the same two
  numbers would describe another reaction.  Neither depends on T.
- The library's enthalpy is Cp(T) (T - 273.15), with no formation term and not the integral of
  Cp, so the energy balance does not use it: it takes the sensible heat from the heat capacity
  and adds the heat of reaction (the published figure at 298.15 K that the model's documents
  give), carried to T with the model's heat capacities by Kirchhoff's law, which Simpson's rule
  integrates exactly for cubic heat capacities.
- Heat duty: the heat supplied to hold the isothermal bed at its inlet temperature.

CONDITIONS below is the one home of the bed's numbers: scripts/model/write_model_numbers.py
writes them into reactor.c, and writes reactor.c's expected output with FixedStepBed on the
reference's routines.
"""

import argparse
import re
import subprocess
import sys

# The bed and its feed: (name, value, unit).
CONDITIONS = (
    ("PRESSURE", 100000.0, "Pa"),
    ("INLET_TEMPERATURE", 650.0, "K"),
    ("FEED_FLOW", 0.01, "mol/s"),
    ("FEED_MCH", 0.2, "mole fraction"),
    ("FEED_TOLUENE", 0.0, "mole fraction"),
    ("FEED_HYDROGEN", 0.0, "mole fraction"),
    ("FEED_NITROGEN", 0.8, "mole fraction"),
    ("BED_AREA", 0.5, "m2, the bed's cross-section"),
    ("BED_LENGTH", 8.0, "m"),
    ("STEPS", 400, "fixed Runge-Kutta steps along the bed (reactor.c)"),
    ("PROFILE_ROWS", 8, "rows of the printed profile after the inlet"),
    ("HEAT_OF_REACTION", 204.9, "kJ/mol at REFERENCE_TEMPERATURE, published"),
    ("REFERENCE_TEMPERATURE", 298.15, "K"),
    ("GAS_CONSTANT", 8.314462618, "J/(mol K)"),
)
globals().update({name: value for name, value, _ in CONDITIONS})

# Tolerances of the checks, each well above what the method leaves, as reactor.c states them.
ATOMS_TOLERANCE = "1e-13"  # relative: the steps only round
ENERGY_TOLERANCE = "1e-9"  # relative to the heat of reaction taken up
EQUILIBRIUM_TOLERANCE = "1e-3"  # of the equilibrium conversion

# How far this integration may be from reactor.c's at the outlet, the heat duty's relative:
# solve_ivp's DOP853 at rtol 1e-12 against reactor.c's fixed RK4 steps, whose own error is far
# smaller than these.  reactor.c prints the outlet finer: to 1e-12, 1e-9 K and 1e-12 kW.
AGREEMENT = {"conversion": 1e-10, "temperature": 1e-7, "heat duty": 1e-10}

MCH, TOLUENE, HYDROGEN, NITROGEN, T, DUTY = range(6)
PURE_GAS = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


class Bed:
    """The balances of the bed on PROPERTIES, an object with the tolmarex.Library methods
    heat_capacity(t, x), mean_molar_mass(x) and reaction(c): the library, or the reference.
    Every expression is evaluated in reactor.c's order, so that on the reference's routines it
    gives reactor.c's bits."""

    def __init__(self, properties):
        self.properties = properties

    def reaction_heat_capacity(self, t):
        cp = self.properties.heat_capacity
        return (cp(t, PURE_GAS[1]) + 3.0 * cp(t, PURE_GAS[2])) - cp(t, PURE_GAS[0])

    def heat_of_reaction(self, t):
        t0 = REFERENCE_TEMPERATURE
        integral = (t - t0) / 6.0 * ((self.reaction_heat_capacity(t0) + 4.0 *
                                      self.reaction_heat_capacity(0.5 * (t0 + t))) +
                                     self.reaction_heat_capacity(t))
        return HEAT_OF_REACTION + integral

    @staticmethod
    def total_flow(s):
        return ((s[MCH] + s[TOLUENE]) + s[HYDROGEN]) + s[NITROGEN]

    def fractions(self, s):
        flow = self.total_flow(s)
        return [s[i] / flow for i in range(4)]

    def rate_at(self, s):
        """The rate and the source terms at the state s, from ideal-gas concentrations."""
        y = self.fractions(s)
        total = PRESSURE / (GAS_CONSTANT * s[T]) / 1000.0
        return self.properties.reaction([y[i] * total for i in range(3)])

    def derivatives(self, isothermal, s):
        per_metre = 1000.0 * BED_AREA
        r, source = self.rate_at(s)
        ds = [source[i] * per_metre for i in range(4)]
        heat = self.heat_of_reaction(s[T]) * (r * per_metre)
        if isothermal:
            return ds + [0.0, heat]
        cp = self.properties.heat_capacity(s[T], self.fractions(s))
        return ds + [-heat / (self.total_flow(s) * cp), 0.0]

    @staticmethod
    def feed():
        return [FEED_FLOW * FEED_MCH, FEED_FLOW * FEED_TOLUENE, FEED_FLOW * FEED_HYDROGEN,
                FEED_FLOW * FEED_NITROGEN, INLET_TEMPERATURE, 0.0]

    def equilibrium_conversion(self, t):
        """Where the rate at t is zero, by bisection on its sign: KF c1 = KB c2 c3^3."""
        low, high = 0.0, 1.0
        for _ in range(60):
            middle = 0.5 * (low + high)
            s = self.feed()
            s[T] = t
            extent = FEED_FLOW * FEED_MCH * middle
            s[MCH] -= extent
            s[TOLUENE] += extent
            s[HYDROGEN] += 3.0 * extent
            if self.rate_at(s)[0] > 0.0:
                low = middle
            else:
                high = middle
        return 0.5 * (low + high)

    def mass_flow(self, s):
        return self.total_flow(s) * self.properties.mean_molar_mass(self.fractions(s)) / 1000.0

    def sensible_heat_lost(self, s):
        """The integral of the outlet gas's heat capacity from its temperature to the inlet's."""
        y, t_out, t_in = self.fractions(s), s[T], INLET_TEMPERATURE
        cp = self.properties.heat_capacity
        return self.total_flow(s) * (t_in - t_out) / 6.0 * (
            (cp(t_out, y) + 4.0 * cp(0.5 * (t_out + t_in), y)) + cp(t_in, y))


def conversion(s):
    return (FEED_FLOW * FEED_MCH - s[MCH]) / (FEED_FLOW * FEED_MCH)


def carbon(s):
    return 7.0 * s[MCH] + 7.0 * s[TOLUENE]


def hydrogen(s):
    return (14.0 * s[MCH] + 8.0 * s[TOLUENE]) + 2.0 * s[HYDROGEN]


def relative(a, b):
    return abs(a - b) / abs(b)


class Run:
    """One bed's states along it, from an integration: states[k] at positions[k]."""

    def __init__(self, bed, isothermal, positions, states):
        self.bed, self.isothermal, self.positions, self.states = bed, isothermal, positions, states

    def report(self, heat_in, equilibrium, rows):
        """What reactor.c prints for this bed, rows being the indices of the profile's rows."""
        bed, s, feed = self.bed, self.states[-1], self.states[0]
        lines = ["", "%s bed" % ("isothermal" if self.isothermal else "adiabatic"),
                 "%8s %12s %10s %22s" % ("z [m]", "conversion", "T [K]", "rate [kmol/(m3 s)]")]
        for k in rows:
            state = self.states[k]
            lines.append("%8.3f %12.6f %10.3f %22.6e" % (
                self.positions[k], conversion(state), state[T], bed.rate_at(state)[0]))
        lines.append("outlet: conversion %.12f, temperature %.9f K, heat duty %.12f kW" % (
            conversion(s), s[T], s[DUTY]))
        mass_in = bed.mass_flow(feed)
        atoms = max(max(relative(carbon(state), carbon(feed)),
                        relative(hydrogen(state), hydrogen(feed)),
                        relative(bed.mass_flow(state), mass_in)) for state in self.states)
        taken_up = (feed[MCH] - s[MCH]) * heat_in
        energy = relative(s[DUTY] if self.isothermal else bed.sensible_heat_lost(s), taken_up)
        holds = [atoms <= float(ATOMS_TOLERANCE), energy <= float(ENERGY_TOLERANCE)]
        lines.append("check: carbon, hydrogen and mass flows constant along the bed within "
                     "%s: %s" % (ATOMS_TOLERANCE, verdict(holds[0])))
        lines.append("check: energy balance closes within %s of the heat taken up: %s" % (
            ENERGY_TOLERANCE, verdict(holds[1])))
        if self.isothermal:
            x = conversion(s)
            holds.append(x <= equilibrium and
                         equilibrium - x <= float(EQUILIBRIUM_TOLERANCE) * equilibrium)
            lines.append("check: outlet conversion below the equilibrium, within %s of it: %s" % (
                EQUILIBRIUM_TOLERANCE, verdict(holds[2])))
        return lines, all(holds)


def verdict(holds):
    return "holds" if holds else "FAILS"


def header(bed):
    heat_in = bed.heat_of_reaction(INLET_TEMPERATURE)
    equilibrium = bed.equilibrium_conversion(INLET_TEMPERATURE)
    lines = [
        "methylcyclohexane -> toluene + 3 hydrogen in a fixed bed, %.3g m long, %.3g m2 across" % (
            BED_LENGTH, BED_AREA),
        "feed: %.6g mol/s at %.2f K and %.6g Pa, mole fractions %.6g %.6g %.6g %.6g" % (
            FEED_FLOW, INLET_TEMPERATURE, PRESSURE, FEED_MCH, FEED_TOLUENE, FEED_HYDROGEN,
            FEED_NITROGEN),
        "heat of reaction at %.2f K: %.4f kJ/mol" % (INLET_TEMPERATURE, heat_in),
        "equilibrium conversion at %.2f K (KF c1 = KB c2 c3^3): %.6f" % (INLET_TEMPERATURE,
                                                                         equilibrium)]
    return lines, heat_in, equilibrium


def report(bed, runs, rows):
    """The whole of what reactor.c prints, and whether every check holds."""
    lines, heat_in, equilibrium = header(bed)
    holds = True
    for run in runs:
        more, run_holds = run.report(heat_in, equilibrium, rows)
        lines += more
        holds = holds and run_holds
    return "\n".join(lines) + "\n", holds


def fixed_step_run(bed, isothermal):
    """reactor.c's integration: STEPS classical Runge-Kutta steps, in its order of operations."""
    dz = BED_LENGTH / STEPS
    s = bed.feed()
    positions, states = [0.0], [s]
    for k in range(1, STEPS + 1):
        k1 = bed.derivatives(isothermal, s)
        k2 = bed.derivatives(isothermal, [a + 0.5 * dz * b for a, b in zip(s, k1)])
        k3 = bed.derivatives(isothermal, [a + 0.5 * dz * b for a, b in zip(s, k2)])
        k4 = bed.derivatives(isothermal, [a + dz * b for a, b in zip(s, k3)])
        s = [a + dz / 6.0 * (((b + 2.0 * c) + 2.0 * d) + e)
             for a, b, c, d, e in zip(s, k1, k2, k3, k4)]
        positions.append(k * dz)
        states.append(s)
    return Run(bed, isothermal, positions, states)


def fixed_step_report(properties):
    """What reactor.c prints when its library computes as PROPERTIES does."""
    bed = Bed(properties)
    rows = range(0, STEPS + 1, STEPS // PROFILE_ROWS)
    return report(bed, [fixed_step_run(bed, True), fixed_step_run(bed, False)], rows)[0]


def adaptive_run(bed, isothermal, points):
    """The bed by scipy's solve_ivp (DOP853), with its states at POINTS + 1 equal intervals."""
    from scipy.integrate import solve_ivp
    positions = [BED_LENGTH * k / points for k in range(points + 1)]
    solution = solve_ivp(lambda z, s: bed.derivatives(isothermal, [float(v) for v in s]), (0.0, BED_LENGTH),
                         bed.feed(), method="DOP853", t_eval=positions, rtol=1e-12,
                         atol=[1e-18] * 4 + [1e-12, 1e-15])
    if not solution.success:
        raise RuntimeError(f"solve_ivp failed: {solution.message}")
    return Run(bed, isothermal, positions, [list(map(float, s)) for s in solution.y.T])


# --- Comparing with reactor.c --------------------------------------------------------------------

OUTLET = re.compile(r"^outlet: conversion (\S+), temperature (\S+) K, heat duty (\S+) kW$", re.M)


def outlets(text):
    return [dict(zip(AGREEMENT, map(float, m.groups()))) for m in OUTLET.finditer(text)]


def disagreements(ours, theirs):
    """Each outlet value of the two reports that differ by more than AGREEMENT."""
    found = []
    if len(ours) != len(theirs):
        return [f"{len(theirs)} outlets in the C host's output, {len(ours)} here"]
    for bed, mine, other in zip(("isothermal", "adiabatic"), ours, theirs):
        for name, tolerance in AGREEMENT.items():
            scale = 1.0 if name != "heat duty" else max(abs(other[name]), 1e-300)
            if abs(mine[name] - other[name]) > tolerance * scale:
                found.append(f"{bed} {name}: {mine[name]!r} here, {other[name]!r} from the C host")
    return found


# --- The plot ------------------------------------------------------------------------------------


def svg_plot(runs):
    """Conversion, temperature and rate along the bed, both beds, as an SVG written here."""
    width, height, left, top, panel, gap = 640, 620, 80, 30, 150, 40
    colours = {True: "#1f77b4", False: "#d62728"}
    quantities = [("conversion", conversion), ("T [K]", lambda s: s[T]),
                  ("rate [kmol/(m3 s)]", None)]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>']
    for p, (label, value) in enumerate(quantities):
        y0 = top + p * (panel + gap)
        series = {run.isothermal: [(z, value(s) if value else run.bed.rate_at(s)[0])
                                   for z, s in zip(run.positions, run.states)] for run in runs}
        values = [v for points in series.values() for _, v in points]
        low, high = min(values), max(values)
        span = (high - low) or 1.0
        plot_width = width - left - 20
        out.append(f'<rect x="{left}" y="{y0}" width="{plot_width}" height="{panel}" '
                   f'fill="none" stroke="black"/>')
        out.append(f'<text x="{left}" y="{y0 - 6}">{label}</text>')
        out.append(f'<text x="{left - 4}" y="{y0 + 10}" text-anchor="end">{high:.4g}</text>')
        out.append(f'<text x="{left - 4}" y="{y0 + panel}" text-anchor="end">{low:.4g}</text>')
        for isothermal, points in series.items():
            path = " ".join(f"{left + z / BED_LENGTH * plot_width:.2f},"
                            f"{y0 + panel - (v - low) / span * panel:.2f}" for z, v in points)
            out.append(f'<polyline fill="none" stroke="{colours[isothermal]}" '
                       f'stroke-width="1.5" points="{path}"/>')
    bottom = top + 3 * panel + 2 * gap
    out.append(f'<text x="{left}" y="{bottom + 16}">0 m</text>')
    out.append(f'<text x="{width - 20}" y="{bottom + 16}" text-anchor="end">'
               f'{BED_LENGTH:g} m along the bed</text>')
    for n, (isothermal, name) in enumerate(((True, "isothermal"), (False, "adiabatic"))):
        out.append(f'<text x="{left + 150 + 110 * n}" y="{bottom + 16}" '
                   f'fill="{colours[isothermal]}">{name}</text>')
    return "\n".join(out + ["</svg>"]) + "\n"


def parse_arguments(arguments):
    parser = argparse.ArgumentParser(
        prog="examples/reactor/reactor.py", allow_abbrev=False, description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--library", metavar="FILE",
                        help="the library file to load (default: where tolmarex.Library looks)")
    parser.add_argument("--plot", metavar="FILE",
                        help="write conversion, temperature and rate along the bed as SVG")
    parser.add_argument("--c-host", metavar="PROGRAM",
                        help="run reactor.c's PROGRAM on the same library and fail if its "
                             "outlets differ from these by more than " +
                             ", ".join(f"{v:g} ({k})" for k, v in AGREEMENT.items()) +
                             "; the heat duty's relative")
    return parser.parse_args(arguments)


def main(arguments):
    options = parse_arguments(arguments)
    try:
        import scipy.integrate  # noqa: F401
    except ImportError:
        print("scipy is not installed (Debian's python3-scipy); the bed is not run",
              file=sys.stderr)
        return 1
    import tolmarex
    library = tolmarex.Library(options.library)
    bed = Bed(library)
    runs = [adaptive_run(bed, True, PROFILE_ROWS * 10), adaptive_run(bed, False, PROFILE_ROWS * 10)]
    text, holds = report(bed, runs, range(0, PROFILE_ROWS * 10 + 1, 10))
    sys.stdout.write(text)
    if options.plot:
        with open(options.plot, "w", encoding="utf-8") as f:
            f.write(svg_plot(runs))
    if options.c_host:
        host = subprocess.run([options.c_host, library.path], capture_output=True, text=True)
        if host.returncode != 0:
            print(f"the C host failed ({host.returncode}): {host.stderr}", file=sys.stderr)
            return 1
        found = disagreements(outlets(text), outlets(host.stdout))
        print("\n".join(found) if found else
              "agrees with the C host at the outlets within " +
              ", ".join(f"{v:g} ({k})" for k, v in AGREEMENT.items()))
        holds = holds and not found
    return 0 if holds else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
