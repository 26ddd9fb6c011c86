"""tolmarex from Python: the library file loaded with ctypes, as a simulation host loads it.

    >>> import tolmarex
    >>> lib = tolmarex.Library()                 # or tolmarex.Library("/path/to/libtolmarex.so.1")
    >>> lib.viscosity(650.0, [0.25, 0.05, 0.6, 0.1])
    2.5518905040885363e-05

Compositions are mole fractions in the order methylcyclohexane, toluene, hydrogen, nitrogen; one
to four of them (fewer leave the later components out).  Temperatures are in kelvin, a number or
a sequence of numbers; a sequence gives a list of results.  Results are in g/mol, kJ/(mol K),
kJ/mol and Pa s.  Arguments that are not finite, a temperature that is not positive, a negative
fraction or a wrong count raise ValueError.
"""

import ctypes
import math
import numbers
import os
from pathlib import Path

__all__ = ["Library", "ROUTINES", "__version__"]

# The version of include/tolmarex.h, which the package's tests hold it to.
__version__ = "1.0.0"

# The exported routines, in the order of the export table.
ROUTINES = (
    "KR47ZD_PUAVMOLW",
    "KR47ZD_PUGCTC",
    "KR47ZD_PUGCTHT",
    "KR47ZD_PUGENTHM",
    "KR47ZD_PUGHCAPMCV",
    "KR47ZD_PUGVISC",
)

_FILE_NAMES = ("tolmarex.dll",) if os.name == "nt" else ("libtolmarex.so.1", "libtolmarex.so")
_Doubles = ctypes.POINTER(ctypes.c_double)
_Integers = ctypes.POINTER(ctypes.c_int64)


def _default_paths():
    """The library beside the package, then in the build trees of a source checkout."""
    package = Path(__file__).resolve().parent
    directories = [package, package.parent]
    build = package.parent.parent / "build"
    if build.is_dir():
        directories += [build / "linux"] + sorted(p for p in build.iterdir() if p.is_dir())
    return [d / name for d in directories for name in _FILE_NAMES]


def _real(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{what} must be a number, not {value!r}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{what} must be finite, not {value!r}")
    return value


def _values(values, what, smallest, largest):
    try:
        values = list(values)
    except TypeError:
        raise ValueError(f"{what} must be a sequence of numbers, not {values!r}") from None
    if not smallest <= len(values) <= largest:
        count = f"{smallest} to {largest}" if smallest != largest else f"{smallest}"
        raise ValueError(f"{what} takes {count} values, got {len(values)}")
    values = [_real(v, what) for v in values]
    if any(v < 0.0 for v in values):
        raise ValueError(f"{what} cannot be negative: {values}")
    return values


def _temperatures(t):
    """A list of temperatures and whether a single one was given."""
    single = not hasattr(t, "__iter__")
    temperatures = [t] if single else list(t)
    temperatures = [_real(v, "temperature") for v in temperatures]
    if any(v <= 0.0 for v in temperatures):
        raise ValueError(f"temperatures are in kelvin and must be positive: {temperatures}")
    return temperatures, single


class Library:
    """One loaded tolmarex library file and its six routines."""

    def __init__(self, path=None):
        candidates = [Path(path)] if path is not None else _default_paths()
        errors = []
        for candidate in candidates:
            if path is None and not candidate.is_file():
                continue
            try:
                self._dll = ctypes.CDLL(str(candidate.resolve()))
            except OSError as error:
                errors.append(f"{candidate}: {error}")
                continue
            self.path = candidate
            break
        else:
            detail = "; ".join(errors) if errors else "no library file found beside the package"
            raise OSError(f"cannot load tolmarex: {detail}")
        self._routines = {}
        for name in ROUTINES:
            try:
                routine = getattr(self._dll, name)
            except AttributeError:
                raise OSError(f"{self.path} does not export {name}") from None
            routine.argtypes = [_Doubles, _Integers, _Doubles, _Integers, _Integers, _Integers,
                                ctypes.c_void_p]
            routine.restype = None
            self._routines[name] = routine

    def _call(self, name, x, nc, output_sizes, ix):
        """One host call: X, NC, and output blocks of the given sizes laid out one after another."""
        xs = (ctypes.c_double * max(len(x), 1))(*x)
        iy, position = [], 1
        for size in output_sizes:
            iy.append(position)
            position += size
        ys = (ctypes.c_double * max(position - 1, 1))()
        ny = (ctypes.c_int64 * len(output_sizes))(*output_sizes)
        self._routines[name](xs, ctypes.byref(ctypes.c_int64(nc)), ys, ny,
                             (ctypes.c_int64 * len(ix))(*ix),
                             (ctypes.c_int64 * len(iy))(*iy), None)
        return list(ys[: position - 1])

    def mean_molar_mass(self, x):
        """Mean molar mass in g/mol."""
        x = _values(x, "mole fractions", 1, 4)
        return self._call("KR47ZD_PUAVMOLW", x, len(x), [1], [1])[0]

    def _property(self, name, t, x):
        temperatures, single = _temperatures(t)
        x = _values(x, "mole fractions", 1, 4)
        results = [self._call(name, [temperature, 0.0] + x, len(x), [1], [1, 2, 3])[0]
                   for temperature in temperatures]
        return results[0] if single else results

    def heat_capacity(self, t, x):
        """Molar heat capacity in kJ/(mol K) at T in K."""
        return self._property("KR47ZD_PUGHCAPMCV", t, x)

    def enthalpy(self, t, x):
        """Molar enthalpy relative to 273.15 K, in kJ/mol, at T in K."""
        return self._property("KR47ZD_PUGENTHM", t, x)

    def viscosity(self, t, x):
        """Viscosity in Pa s at T in K."""
        return self._property("KR47ZD_PUGVISC", t, x)

    def reaction(self, c):
        """The reaction rate and the four source terms for concentrations c1, c2, c3."""
        c = _values(c, "concentrations", 3, 3)
        y = self._call("KR47ZD_PUGCTC", [0.0, 0.0] + c, 4, [4, 1], [1, 2, 3])
        return y[4], y[:4]

    def constant_block(self, n):
        """The constant block of n values."""
        if isinstance(n, bool) or not isinstance(n, numbers.Integral) or n < 0:
            raise ValueError(f"the block size must be a non-negative integer, not {n!r}")
        if n == 0:
            return []
        return self._call("KR47ZD_PUGCTHT", [0.0, 0.0], 4, [int(n)], [1, 2])
