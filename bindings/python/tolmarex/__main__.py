# SPDX-License-Identifier: MIT
"""python -m tolmarex: the table that tolmarex-probe prints for its default mixture.

It takes no options: for another mixture or other temperatures, call the package, or run
tolmarex-probe.  Exit status as the probe's: 0 on success, 2 for an argument, 3 if the library
cannot be loaded, 4 if the output cannot be written (a full disk, a closed pipe, a closed
standard output)."""

import errno
import os
import sys

from . import Library

# A feed of the dehydrogenation, as the probe's default: methylcyclohexane with recycled
# hydrogen, some toluene and nitrogen as inert.
FRACTIONS = [0.25, 0.05, 0.6, 0.1]
TEMPERATURES = [300.0 + 50.0 * k for k in range(11)]


USAGE = ("usage: python -m tolmarex\n"
         "prints the table of tolmarex-probe for its default mixture; it takes no options (call\n"
         "the package, or run tolmarex-probe, for another mixture or other temperatures)\n")


def main(argv):
    if argv in (["--help"], ["-h"]):
        sys.stdout.write(USAGE)
        return 0
    if argv:
        sys.stderr.write(f"python -m tolmarex: it takes no options, not {argv[0]!r}\n" + USAGE)
        return 2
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


class _ClosedOutput:
    """Standard output for a process started with it closed, where Python leaves sys.stdout None:
    every write fails as a write to a closed descriptor does, so that it is reported as any
    failed write is."""

    def write(self, text):
        raise OSError(errno.EBADF, "standard output is closed")

    def flush(self):
        pass


def run(argv):
    """main, with a failed write as the probe reports it: one line and exit status 4."""
    if sys.stdout is None:
        sys.stdout = _ClosedOutput()
    try:
        status = main(argv)
        sys.stdout.flush()
        return status
    except OSError as error:  # BrokenPipeError, ENOSPC from a full disk, or a closed stdout
        try:
            if sys.stderr is not None:
                sys.stderr.write(f"python -m tolmarex: cannot write the output "
                                 f"({error.strerror})\n")
        except OSError:
            pass
        # The interpreter flushes stdout again at exit, and would fail on it once more.
        if not isinstance(sys.stdout, _ClosedOutput):
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, sys.stdout.fileno())
        return 4


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
