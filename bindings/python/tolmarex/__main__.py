# SPDX-License-Identifier: MIT
"""python -m tolmarex: the table that tolmarex-probe prints for its default mixture."""

import sys

from . import Library

# A feed of the dehydrogenation, as the probe's default: methylcyclohexane with recycled
# hydrogen, some toluene and nitrogen as inert.
FRACTIONS = [0.25, 0.05, 0.6, 0.1]
TEMPERATURES = [300.0 + 50.0 * k for k in range(11)]


def main():
    try:
        lib = Library()
    except OSError as error:
        print(f"python -m tolmarex: {error}", file=sys.stderr)
        return 3
    x = FRACTIONS
    print("mixture: x = %g methylcyclohexane, %g toluene, %g hydrogen, %g nitrogen\n" % tuple(x))
    print("%10s %12s %16s %14s %14s" % ("T [K]", "M [g/mol]", "Cp [kJ/(mol K)]", "H [kJ/mol]",
                                         "mu [Pa s]"))
    for t in TEMPERATURES:
        print("%10.2f %12.5f %16.7f %14.6f %14.6e" % (t, lib.mean_molar_mass(x),
                                                      lib.heat_capacity(t, x),
                                                      lib.enthalpy(t, x), lib.viscosity(t, x)))
    rate, source = lib.reaction(x[:3])
    print("\nreaction, with the fractions as concentrations c1, c2, c3:")
    print("  rate r = KF c1 - KB c3^3 c2    %.10e" % rate)
    for name, term in zip(("methylcyclohexane", "toluene", "hydrogen", "nitrogen"), source):
        print("  source term, %-17s %.10e" % (name, term))
    print("constant block of the reaction family: %g" % lib.constant_block(1)[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
