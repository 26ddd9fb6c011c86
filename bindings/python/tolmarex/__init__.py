# SPDX-License-Identifier: MIT
# The viscosity in the example below is written by scripts/model/write_model_numbers.py from the
# reference; do not edit it by hand.
"""tolmarex from Python: the library file loaded with ctypes, as a simulation host loads it.

    >>> import tolmarex
    >>> lib = tolmarex.Library()                 # or tolmarex.Library("/path/to/libtolmarex.so.1")
    >>> lib.viscosity(650.0, [0.25, 0.05, 0.6, 0.1])
    2.5518905040885363e-05

Compositions are mole fractions in the order methylcyclohexane, toluene, hydrogen, nitrogen; one
to four of them (fewer leave the later components out).  Temperatures are in kelvin.  Results are
in g/mol, kJ/(mol K), kJ/mol and Pa s.

Many at once: a sequence of temperatures gives a list of results, and a list of mixtures (one per
row) gives one result per mixture; a temperature for each mixture pairs them up.  They pair as numpy
broadcasts: N temperatures and N mixtures, or one of either with N of the other, give N results, and
N may be 0, so that an empty array of either gives an empty result; other counts are a ValueError.
With numpy, arrays come back as arrays, and a 0-d array counts as a scalar.  numpy is optional.
Many points go to the library in one call of tolmarex_arrays, a small C loop beside the library,
found as the library is; without it they are called one by one, with the same results.  A numpy
array of any integer or floating type is read as binary64, copied only where it is not already a
C-contiguous float64 array; arrays of booleans, complex numbers or text are refused as the wrong
kind, and so are masked arrays, whose mask a routine that computes every point cannot honour;
arrays of objects go through the rules for lists.  A wrong value in an array is named by its
index, counted from 0.

Errors: TypeError for an argument of the wrong kind (a string, None, a boolean, a nested list
where a number belongs, a masked array), ValueError for a wrong value (a wrong count, a value that
is not finite or too large for a binary64, a negative fraction, a temperature that is not
positive).  The library itself takes anything; these rules are the package's, so that a mistake
shows at once instead of as a NaN.
"""

from ._arguments import MOST_CONSTANT_SLOTS, Mixtures, Number, Results, Temperatures
from ._library import Library
from ._routines import ROUTINES

__all__ = ["Library", "Mixtures", "Results", "ROUTINES", "Temperatures", "__version__"]

# The version of include/tolmarex.h, which the package's tests hold it to.
__version__ = "1.1.0"
