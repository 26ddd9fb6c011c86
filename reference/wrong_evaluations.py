# SPDX-License-Identifier: MIT
"""Plausible wrong evaluations of every formula, which the reference table must tell apart.

The library promises the same bits on every platform from a fixed evaluation order: sums in
component order from +0.0, each formula as written, every operation rounded on its own.  A test
table holds the library to that only if no other evaluation that a compiler flag or a careless
edit could produce gives the same bits on every row.  Each function here is one such evaluation;
check() fails if any of them reproduces every row of its table.  With no option, the script lists
every wrong evaluation and the first row of the reference table that tells it apart.

A sum may run in another order on the path of one count alone, so every other order of the sum
of three and of four terms is a wrong evaluation of its own, and for each of them and each
summing formula one row of that count must change under every other order at once.  Those rows
are found by a search over a fixed grid, which --write puts into reference_values.py.
"""

import argparse
import math
import os
import sys
from fractions import Fraction


def parse_arguments(arguments):
    parser = argparse.ArgumentParser(prog="reference/wrong_evaluations.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     allow_abbrev=False)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="fail unless the table tells every one apart")
    mode.add_argument("--write", action="store_true",
                      help="search for the rows that every other order of a sum changes, and "
                           "write them into reference_values.py")
    return parser.parse_args(arguments)


if __name__ == "__main__":
    # --help and a wrong argument end here, before the reference is imported (and compiled).
    ARGUMENTS = parse_arguments(sys.argv[1:])

import reference_values as ref  # noqa: E402


# --- Arithmetic ------------------------------------------------------------------------------------


def fma(a, b, c):
    """a * b + c rounded once, as a fused multiply-add computes it."""
    if not all(math.isfinite(v) for v in (a, b, c)):
        return a * b + c
    exact = Fraction(a) * Fraction(b) + Fraction(c)
    if exact == 0:
        return a * b + c  # the sign of an exact zero is that of the unfused sum
    return float(exact)


def extended(q):
    """q rounded to the 64-bit significand of the x87 extended format, to nearest, ties to even."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    q = abs(q)
    exponent = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** exponent > q:
        exponent -= 1
    scale = Fraction(2) ** (63 - exponent)
    return sign * Fraction(round(q * scale)) / scale  # round() of a Fraction ties to even


class Ext:
    """A value held in an x87 register: every operation rounds to 64 bits, a store to 53."""

    def __init__(self, value):
        self.q = value.q if isinstance(value, Ext) else Fraction(value)

    def __add__(self, other):
        return Ext(extended(self.q + Ext(other).q))

    __radd__ = __add__

    def __sub__(self, other):
        return Ext(extended(self.q - Ext(other).q))

    def __rsub__(self, other):
        return Ext(extended(Ext(other).q - self.q))

    def __mul__(self, other):
        return Ext(extended(self.q * Ext(other).q))

    __rmul__ = __mul__

    def __truediv__(self, other):
        return Ext(extended(self.q / Ext(other).q))

    def __rtruediv__(self, other):
        return Ext(extended(Ext(other).q / self.q))

    def __float__(self):
        return float(self.q)


def finite(*values):
    return all(math.isfinite(v) for v in values)


# --- Sums ------------------------------------------------------------------------------------------


def in_order(terms):
    s = 0.0
    for v in terms:
        s = s + v
    return s


def reversed_order(terms):
    return in_order(list(reversed(terms)))


def from_first_term(terms):
    if not terms:
        return 0.0
    s = terms[0]
    for v in terms[1:]:
        s = s + v
    return s


def pairs_neighbours(terms):
    """(t1 + t2) + (t3 + t4): a reassociated sum."""
    if len(terms) < 4:
        return in_order(terms)
    return (terms[0] + terms[1]) + (terms[2] + terms[3])


def pairs_interleaved(terms):
    """(t1 + t3) + (t2 + t4): a sum vectorised two lanes wide."""
    if len(terms) < 4:
        return in_order(terms)
    return (terms[0] + terms[2]) + (terms[1] + terms[3])


def start_folded_for_four(terms):
    """+0.0 + t1 folded into t1 where the four terms are summed in straight-line code, as a
    compiler without signed zeros does."""
    return from_first_term(terms) if len(terms) == 4 else in_order(terms)


SUMS = {
    "the sum in reverse component order": reversed_order,
    "the sum started from its first term": from_first_term,
    "the +0.0 start folded away in the four-term sum": start_folded_for_four,
    "the sum reassociated, (t1 + t2) + (t3 + t4)": pairs_neighbours,
    "the sum vectorised, (t1 + t3) + (t2 + t4)": pairs_interleaved,
}


# --- Other orders, one count at a time -------------------------------------------------------------
# The library takes one path for four components (and any larger count) and another for fewer, and
# a compiler may give each count of the shorter path a straight line of its own.  So an order fault
# may sit on the path of one count alone: for each count, every other order of its sum is a wrong
# evaluation of its own, which only rows of that count can tell apart.

COUNTS = (1, 2, 3, 4)  # every count with a path of its own; larger counts take the path of 4


def summation_trees(n):
    """Every way of adding terms 0 … n-1 two at a time, as nested pairs.  The two sides of an
    addition are unordered, since a + b and b + a are the same IEEE operation, so there is one
    tree for one or two terms, 3 for three and 15 for four.  Each pair holds its side with the
    lower term first."""
    def low(tree):
        return tree if isinstance(tree, int) else low(tree[0])

    def joined(a, b):
        return (a, b) if low(a) < low(b) else (b, a)

    found = set()

    def grow(nodes):
        if len(nodes) == 1:
            found.add(nodes[0])
            return
        for i in range(len(nodes)):
            for j in range(i + 1, len(nodes)):
                rest = [node for k, node in enumerate(nodes) if k not in (i, j)]
                grow(rest + [joined(nodes[i], nodes[j])])

    grow(list(range(n)))
    return sorted(found, key=tree_text)


def tree_text(tree):
    """((t1 + t2) + t3) as "(t1 + t2) + t3"."""
    def text(t):
        return f"t{t + 1}" if isinstance(t, int) else f"({text(t[0])} + {text(t[1])})"
    outer = text(tree)
    return outer[1:-1] if outer.startswith("(") else outer


def tree_sum(tree, terms):
    if isinstance(tree, int):
        return terms[tree]
    return tree_sum(tree[0], terms) + tree_sum(tree[1], terms)


def in_component_order(n):
    tree = 0
    for i in range(1, n):
        tree = (tree, i)
    return tree


def other_orders(n):
    """The trees for n terms that are not the library's order."""
    return [tree for tree in summation_trees(n) if tree != in_component_order(n)]


def order_name(n, tree):
    return f"the {n}-term sum alone as {tree_text(tree)}"


def summed_for_count(n, tree):
    """The sum from +0.0 in the order `tree` when there are n terms, in component order otherwise."""
    return lambda terms: 0.0 + tree_sum(tree, terms) if len(terms) == n else in_order(terms)


ORDERS = {n: [order_name(n, tree) for tree in other_orders(n)] for n in COUNTS}
SUMS.update({order_name(n, tree): summed_for_count(n, tree)
             for n in COUNTS for tree in other_orders(n)})


def fused_sum(pairs):
    s = 0.0
    for a, b in pairs:
        s = fma(a, b, s)
    return s


# --- Mean molar mass -------------------------------------------------------------------------------


def molar_mass_terms(nc, x):
    return [x[i] * ref.MW[i] for i in range(ref.components_in(nc))]


def molar_mass_alternatives():
    found = {name: (lambda s: lambda nc, x: s(molar_mass_terms(nc, x)))(s) for name, s in SUMS.items()}
    found["x_i MW_i fused into the sum"] = lambda nc, x: fused_sum(
        (x[i], ref.MW[i]) for i in range(ref.components_in(nc)))

    def in_extended(nc, x):
        s = Ext(0.0)
        for i in range(ref.components_in(nc)):
            s = s + Ext(x[i]) * ref.MW[i]
        return float(s)

    found["x87 excess precision"] = lambda nc, x: in_extended(nc, x) if finite(*x) else ref.molar_mass(nc, x)
    return found


# --- Heat capacity and enthalpy --------------------------------------------------------------------


def cp_right(i, t):
    return ((ref.CPD[i] * t + ref.CPC[i]) * t + ref.CPB[i]) * t + ref.CPA[i]


CP_FORMS = {
    "Cp's first Horner step fused": lambda i, t: (fma(ref.CPD[i], t, ref.CPC[i]) * t + ref.CPB[i]) * t + ref.CPA[i],
    "Cp's second Horner step fused": lambda i, t: fma(ref.CPD[i] * t + ref.CPC[i], t, ref.CPB[i]) * t + ref.CPA[i],
    "Cp's third Horner step fused": lambda i, t: fma((ref.CPD[i] * t + ref.CPC[i]) * t + ref.CPB[i], t, ref.CPA[i]),
    "Cp's Horner steps all fused": lambda i, t: fma(fma(fma(ref.CPD[i], t, ref.CPC[i]), t, ref.CPB[i]), t, ref.CPA[i]),
    "Cp in power form, A + B T + C T^2 + D T^3": lambda i, t: (
        ((ref.CPA[i] + ref.CPB[i] * t) + ref.CPC[i] * (t * t)) + ref.CPD[i] * (t * t * t)),
    "Cp in power form, D T^3 + C T^2 + B T + A": lambda i, t: (
        ((ref.CPD[i] * (t * t * t) + ref.CPC[i] * (t * t)) + ref.CPB[i] * t) + ref.CPA[i]),
    "Cp regrouped, (A + B T) + (C + D T) T^2": lambda i, t: (
        (ref.CPA[i] + ref.CPB[i] * t) + (ref.CPC[i] + ref.CPD[i] * t) * (t * t)),
}


def cp_terms(t, nc, x, cp=cp_right):
    return [x[i] * cp(i, t) for i in range(ref.components_in(nc))]


def heat_capacity_sums():
    """The ways of forming S that the table must tell from the right one."""
    found = {name: (lambda cp: lambda t, nc, x: in_order(cp_terms(t, nc, x, cp)))(cp)
             for name, cp in CP_FORMS.items()}
    for name, s in SUMS.items():
        found[name] = (lambda s: lambda t, nc, x: s(cp_terms(t, nc, x)))(s)
    found["x_i Cp_i fused into the sum"] = lambda t, nc, x: fused_sum(
        (x[i], cp_right(i, t)) for i in range(ref.components_in(nc)))
    return found


def heat_capacity_alternatives():
    n = ref.components_in
    found = {name: (lambda s: lambda t, nc, x: s(t, nc, x) * 0.001 if n(nc) > 0 else 0.0)(s)
             for name, s in heat_capacity_sums().items()}
    found["0.001 applied to each term"] = lambda t, nc, x: in_order(
        [(x[i] * cp_right(i, t)) * 0.001 for i in range(n(nc))])
    found["0.001 applied to each fraction"] = lambda t, nc, x: in_order(
        [(x[i] * 0.001) * cp_right(i, t) for i in range(n(nc))])
    found["0.001 applied before the sum, to each Cp"] = lambda t, nc, x: in_order(
        [x[i] * (cp_right(i, t) * 0.001) for i in range(n(nc))])
    found["0.001 as a division by 1000"] = lambda t, nc, x: (
        ref.heat_capacity_sum(t, nc, x) / 1000.0 if n(nc) > 0 else 0.0)
    found["x87 excess precision"] = lambda t, nc, x: (
        float(heat_capacity_in_extended(t, nc, x) * 0.001) if n(nc) > 0 and finite(t, *x)
        else ref.heat_capacity(t, nc, x))
    return found


def heat_capacity_in_extended(t, nc, x):
    s = Ext(0.0)
    for i in range(ref.components_in(nc)):
        cp = ((Ext(ref.CPD[i]) * t + ref.CPC[i]) * t + ref.CPB[i]) * t + ref.CPA[i]
        s = s + Ext(x[i]) * cp
    return s


def enthalpy_alternatives():
    found = {}
    for name, s in heat_capacity_sums().items():
        found[name] = (lambda s: lambda t, nc, x: (s(t, nc, x) * 0.001) * (t - 273.15))(s)
    for name, cp in heat_capacity_alternatives().items():
        if name.startswith("0.001"):
            found[name] = (lambda cp: lambda t, nc, x: cp(t, nc, x) * (t - 273.15))(cp)
    s = ref.heat_capacity_sum
    found["0.001 applied to the temperature difference"] = lambda t, nc, x: s(t, nc, x) * (0.001 * (t - 273.15))
    found["0.001 applied last"] = lambda t, nc, x: (s(t, nc, x) * (t - 273.15)) * 0.001
    found["the temperature difference distributed"] = lambda t, nc, x: (
        (s(t, nc, x) * 0.001) * t - (s(t, nc, x) * 0.001) * 273.15)
    found["x87 excess precision"] = lambda t, nc, x: (
        float((heat_capacity_in_extended(t, nc, x) * 0.001) * (Ext(t) - 273.15)) if finite(t, *x)
        else ref.enthalpy(t, nc, x))
    return found


# --- Viscosity -------------------------------------------------------------------------------------


EXPONENTS = {
    "the exponent distributed, VISB/T - VISB/VISTO": lambda t, i: ref.VISB[i] / t - ref.VISB[i] / ref.VISTO[i],
    "the exponent distributed, VISB (1/T) - VISB (1/VISTO)": lambda t, i: (
        ref.VISB[i] * (1.0 / t) - ref.VISB[i] * (1.0 / ref.VISTO[i])),
    "the exponent over a common denominator": lambda t, i: ((ref.VISTO[i] - t) / (t * ref.VISTO[i])) * ref.VISB[i],
    "the exponent distributed and fused": lambda t, i: fma(1.0 / t, ref.VISB[i], -(ref.VISB[i] * (1.0 / ref.VISTO[i]))),
}


def exponent_right(t, i):
    return (1.0 / t - 1.0 / ref.VISTO[i]) * ref.VISB[i]


def mu_terms(t, nc, x, exponent=exponent_right, power=lambda e: math.pow(10.0, e)):
    return [x[i] * power(exponent(t, i)) for i in range(ref.components_in(nc))]


def viscosity_alternatives():
    n = ref.components_in

    def guarded(f):
        return lambda t, nc, x: f(t, nc, x) if n(nc) > 0 else 0.0

    found = {name: guarded((lambda e: lambda t, nc, x: 0.001 * in_order(mu_terms(t, nc, x, e)))(e))
             for name, e in EXPONENTS.items()}
    found["10^e as exp(e ln 10)"] = guarded(lambda t, nc, x: 0.001 * in_order(
        mu_terms(t, nc, x, power=lambda e: math.exp(e * math.log(10.0)))))
    for name, s in SUMS.items():
        found[name] = guarded((lambda s: lambda t, nc, x: 0.001 * s(mu_terms(t, nc, x)))(s))
    found["x_i mu_i fused into the sum"] = guarded(lambda t, nc, x: 0.001 * fused_sum(
        (x[i], math.pow(10.0, exponent_right(t, i))) for i in range(n(nc))))
    mu = lambda t, i: math.pow(10.0, exponent_right(t, i))  # noqa: E731
    found["0.001 applied to each term"] = guarded(lambda t, nc, x: in_order(
        [0.001 * (x[i] * mu(t, i)) for i in range(n(nc))]))
    found["0.001 applied to each fraction"] = guarded(lambda t, nc, x: in_order(
        [(0.001 * x[i]) * mu(t, i) for i in range(n(nc))]))
    found["0.001 applied before the sum, to each mu"] = guarded(lambda t, nc, x: in_order(
        [x[i] * (0.001 * mu(t, i)) for i in range(n(nc))]))
    found["0.001 as a division by 1000"] = guarded(lambda t, nc, x: in_order(mu_terms(t, nc, x)) / 1000.0)

    def in_extended(t, nc, x):
        inverse_t = Ext(1.0) / t
        s = Ext(0.0)
        for i in range(n(nc)):
            e = float((inverse_t - Ext(1.0) / ref.VISTO[i]) * ref.VISB[i])  # pow takes a double
            s = s + Ext(x[i]) * math.pow(10.0, e)
        return float(Ext(0.001) * s)

    found["x87 excess precision"] = guarded(
        lambda t, nc, x: in_extended(t, nc, x) if finite(t, *x) else ref.viscosity(t, nc, x))
    return found


# --- Reaction rate ---------------------------------------------------------------------------------


def backward(c):
    return (((ref.KB * c[2]) * c[2]) * c[2]) * c[1]


def rate_alternatives():
    kf, kb = ref.KF, ref.KB

    def in_extended(c):
        if not finite(*c):
            return ref.rate(c)
        return float(Ext(kf) * c[0] - (((Ext(kb) * c[2]) * c[2]) * c[2]) * c[1])

    return {
        "the forward term fused, fma(KF, c1, -backward)": lambda c: fma(kf, c[0], -backward(c)),
        "the backward term fused, fma(-KB c3^3, c2, KF c1)": lambda c: fma(
            -((kb * c[2]) * c[2]) * c[2], c[1], kf * c[0]),
        "c3^3 grouped first, (KB (c3 c3 c3)) c2": lambda c: kf * c[0] - (kb * (c[2] * c[2] * c[2])) * c[1],
        "c2 taken first, (((KB c2) c3) c3) c3": lambda c: kf * c[0] - (((kb * c[1]) * c[2]) * c[2]) * c[2],
        "c3 c2 grouped, ((KB c3) c3) (c3 c2)": lambda c: kf * c[0] - ((kb * c[2]) * c[2]) * (c[2] * c[1]),
        "KB applied last, KB (c3 c3 c3 c2)": lambda c: kf * c[0] - kb * (((c[2] * c[2]) * c[2]) * c[1]),
        "c3^3 through pow()": lambda c: kf * c[0] - (kb * math.pow(c[2], 3.0)) * c[1],
        "x87 excess precision": in_extended,
    }


# --- The check -------------------------------------------------------------------------------------


def same(a, b):
    """The table's notion of equal: the same bits, or both NaN (NaN is written as kNaN)."""
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return math.copysign(1.0, a) == math.copysign(1.0, b) and a == b


def summing_formulas():
    """The formulas that sum over the components: each one's right evaluation, the row that a
    property case (T, NC, X) gives it, and its wrong evaluations."""
    return [
        ("mean molar mass", ref.molar_mass, lambda t, nc, x: (nc, x), molar_mass_alternatives()),
        ("heat capacity", ref.heat_capacity, lambda t, nc, x: (t, nc, x), heat_capacity_alternatives()),
        ("enthalpy", ref.enthalpy, lambda t, nc, x: (t, nc, x), enthalpy_alternatives()),
        ("viscosity", ref.viscosity, lambda t, nc, x: (t, nc, x), viscosity_alternatives()),
    ]


def tables():
    """Each formula's right evaluation, its rows and its wrong evaluations."""
    cases = [(t, nc, x) for _, t, nc, x in ref.PROPERTY_CASES]
    grid = [(t, 4, x) for x in ref.VISCOSITY_GRID_COMPOSITIONS for t in ref.VISCOSITY_GRID_TEMPERATURES]
    found = [(formula, right, [row(*c) for c in cases + (grid if formula == "viscosity" else [])],
              alternatives) for formula, right, row, alternatives in summing_formulas()]
    found.append(("reaction rate", ref.rate, [(c,) for _, c in ref.REACTION_CASES], rate_alternatives()))
    return found


def told_apart():
    """For every wrong evaluation, the first row whose result differs from the right one, or None."""
    report = []
    for formula, right, rows, alternatives in tables():
        for name, wrong in alternatives.items():
            row = next((r for r in rows if not same(wrong(*r), right(*r))), None)
            report.append((formula, name, row))
    return report


def every_order_changes(right, alternatives, n, row):
    """Whether each other order of the n-term sum gives other bits than the right one on `row`."""
    return all(not same(alternatives[name](*row), right(*row)) for name in ORDERS[n])


def orders_not_told_apart_at_once():
    """For each summing formula and each count with other orders, a row of that count must change
    under every one of them, so that whichever order a fault takes, that one row shows it."""
    missing = []
    for formula, right, row, alternatives in summing_formulas():
        for n in COUNTS:
            if ORDERS[n] and not any(
                    ref.components_in(nc) == n and every_order_changes(right, alternatives, n, row(t, nc, x))
                    for _, t, nc, x in ref.PROPERTY_CASES):
                missing.append(f"{formula}: no row with NC = {n} whose bits every other order changes")
    return missing


# --- The search for rows that every order changes ---------------------------------------------------
# It walks a fixed grid in a fixed order, so it finds the same rows every time: temperatures from
# 300 K to 1000 K in steps of 50 K and, for n components, every composition of positive fractions
# in twentieths that sum to 1.  For each count with other orders it takes the first point of the
# grid at which every other order changes the most formulas still without such a row, until each
# has one.  The composition block's values past NC, which no routine reads, are UNREAD.

SEARCH_TEMPERATURES = [300.0 + 50.0 * k for k in range(15)]
SEARCH_STEPS = 20
UNREAD = 0.5
# The rows sit in reference_values.py between these two lines, which --write rewrites.
BEGIN = "    # Rows that every other order of their sum changes: reference/wrong_evaluations.py --write"
END = "    # End of the rows that reference/wrong_evaluations.py --write writes."


def compositions(n):
    """Positive fractions in twentieths, n of them summing to 1, in lexicographic order."""
    if n == 1:
        return [(1.0,)]
    return [(k / SEARCH_STEPS,) + rest for k in range(1, SEARCH_STEPS)
            for rest in compositions_summing_to(n - 1, SEARCH_STEPS - k)]


def compositions_summing_to(n, steps):
    if n == 1:
        return [(steps / SEARCH_STEPS,)] if steps > 0 else []
    return [(k / SEARCH_STEPS,) + rest for k in range(1, steps)
            for rest in compositions_summing_to(n - 1, steps - k)]


def order_cases():
    """The rows the search finds, as (name, T, NC, the four values of the composition block)."""
    formulas = summing_formulas()
    cases = []
    for n in COUNTS:
        if not ORDERS[n]:
            continue  # one or two terms: every order gives the same bits
        points = []
        for t in SEARCH_TEMPERATURES:
            for fractions in compositions(n):
                x = fractions + (UNREAD,) * (4 - n)
                changed = [formula for formula, right, row, alternatives in formulas
                           if every_order_changes(right, alternatives, n, row(t, n, x))]
                if changed:
                    points.append((t, x, changed))
        without = [formula for formula, _, _, _ in formulas]
        while without:
            t, x, changed = max(points, key=lambda p: len(set(p[2]) & set(without)))
            if not set(changed) & set(without):
                raise SystemExit(f"no point of the grid changes {', '.join(without)} with NC = {n}"
                                 " under every other order")
            what = "every result" if len(changed) == len(formulas) else ", ".join(
                formula.replace("mean ", "") for formula in changed)
            cases.append((f"NC = {n}, each other sum order changes {what}, {t:g} K", t, n, x))
            without = [formula for formula in without if formula not in changed]
    return cases


def order_rows_text():
    lines = [BEGIN]
    for name, t, nc, x in order_cases():
        lines.append(f'    ("{name}",\n     {t!r}, {nc}, ({", ".join(map(repr, x))})),')
    return "\n".join(lines + [END]) + "\n"


def reference_source():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference_values.py")


def split_source(text):
    """reference_values.py's text as what comes before the rows, the rows and what follows."""
    start = text.index(BEGIN + "\n")
    end = text.index(END + "\n", start) + len(END) + 1
    return text[:start], text[start:end], text[end:]


def check():
    """What the table lacks: the wrong evaluations that reproduce every row of their table, the
    counts without a row that every order changes, and the searched rows if they are not current."""
    faults = [f"{formula}: {name}" for formula, name, row in told_apart() if row is None]
    faults += orders_not_told_apart_at_once()
    with open(reference_source(), encoding="utf-8") as f:
        if split_source(f.read())[1] != order_rows_text():
            faults.append("the rows the search finds differ from reference_values.py's; run --write")
    return faults


def main(arguments):
    if arguments.write:
        path = reference_source()
        with open(path, encoding="utf-8") as f:
            before, _, after = split_source(f.read())
        with open(path, "w", encoding="utf-8") as f:
            f.write(before + order_rows_text() + after)
        print(f"wrote the searched rows into {path}; now write reference_cases.inc from it")
        return 0
    if not arguments.check:
        for formula, name, row in told_apart():
            print(f"{formula}: {name}: " + (f"told apart by {row}" if row else "NOT TOLD APART"))
        return 0
    faults = check()
    if faults:
        print("the reference table falls short:\n  " + "\n  ".join(faults), file=sys.stderr)
        return 1
    print(f"wrong evaluations: all {len(told_apart())} told apart by the reference table, each"
          " other order of a sum by one row of its count")
    return 0


if __name__ == "__main__":
    sys.exit(main(ARGUMENTS))
