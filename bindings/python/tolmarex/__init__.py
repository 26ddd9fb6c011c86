# SPDX-License-Identifier: MIT
"""tolmarex from Python: the library file loaded with ctypes, as a simulation host loads it.

    >>> import tolmarex
    >>> lib = tolmarex.Library()                 # or tolmarex.Library("/path/to/libtolmarex.so.1")
    >>> lib.viscosity(650.0, [0.25, 0.05, 0.6, 0.1])
    2.5518905040885363e-05

Compositions are mole fractions in the order methylcyclohexane, toluene, hydrogen, nitrogen; one
to four of them (fewer leave the later components out).  Temperatures are in kelvin.  Results are
in g/mol, kJ/(mol K), kJ/mol and Pa s.

Many at once: a sequence of temperatures gives a list of results, and a list of mixtures (one
per row) gives one result per mixture; a temperature for each mixture pairs them up.  With numpy,
arrays come back as arrays, and a 0-d array counts as a scalar.  numpy is optional.

Errors: TypeError for an argument of the wrong kind (a string, None, a boolean, a nested list
where a number belongs), ValueError for a wrong value (a wrong count, a value that is not finite,
a negative fraction, a temperature that is not positive).  The library itself takes anything;
these rules are the package's, so that a mistake shows at once instead of as a NaN.
"""

import ctypes
import ctypes.util
import math
import numbers
import os
from pathlib import Path

try:  # numpy is optional: with it, arrays in give arrays out
    import numpy
except ImportError:  # pragma: no cover - depends on the environment
    numpy = None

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

# The largest constant block the package asks for: 10 000 000 values, 80 MB.
MOST_CONSTANT_SLOTS = 10_000_000

_WINDOWS = os.name == "nt"


def _file_names(windows):
    return ("tolmarex.dll",) if windows else ("libtolmarex.so.1", "libtolmarex.so")


_FILE_NAMES = _file_names(_WINDOWS)
_Doubles = ctypes.POINTER(ctypes.c_double)
_Integers = ctypes.POINTER(ctypes.c_int64)


# --- Finding the library -------------------------------------------------------------------------


def _plain_build(tree):
    """Whether the build tree was built without sanitizers: a sanitized library would need its
    runtime loaded first and end the interpreter."""
    try:
        cache = (tree / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    except OSError:
        return False
    for line in cache.splitlines():
        if line.startswith("TOLMAREX_SANITIZE:"):
            return line.split("=", 1)[1].strip() == ""
    return True


def _candidates(windows=_WINDOWS):
    """Where Library() looks, in order: (what the place is, the file).  `windows` chooses the
    Windows layout and file name, which the release's tests check on its Windows archive."""
    names = _file_names(windows)
    found = []
    variable = os.environ.get("TOLMAREX_LIBRARY")
    if variable:
        found.append(("TOLMAREX_LIBRARY", Path(variable)))
    package = Path(__file__).resolve().parent
    # Beside the package: in its folder, or where `cmake --install` and the release archives put
    # the library relative to PREFIX/lib/python3/site-packages/tolmarex: PREFIX/bin for a DLL,
    # PREFIX/lib for a shared object.
    folders = [package]
    if len(package.parents) > 3:
        folders.append(package.parents[3] / "bin" if windows else package.parents[2])
    for folder in folders:
        found += [("beside the package", folder / name) for name in names]
    # A source checkout's plain build trees, the release and linux presets first: the package
    # lies at bindings/python/tolmarex of the checkout.
    build = package.parents[2] / "build"
    if build.is_dir():
        trees = [build / "release", build / "linux"]
        trees += sorted(p for p in build.iterdir() if p.is_dir() and p not in trees)
        for tree in trees:
            if _plain_build(tree):
                found += [("in a build tree", tree / name) for name in names]
    return found


def _load(path):
    routines = ctypes.CDLL(str(path))
    for name in ROUTINES:
        if not hasattr(routines, name):
            raise OSError(f"{path} does not export {name}")
    return routines


# --- Arguments -----------------------------------------------------------------------------------


def _is_array(value):
    return numpy is not None and isinstance(value, numpy.ndarray)


def _number(value, what):
    """One real number, as a float; TypeError for anything that is not a number."""
    if _is_array(value) and value.ndim == 0:
        value = value.item()
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{what} must be a number, not {type(value).__name__} {value!r}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{what} must be finite, not {value!r}")
    return value


def _ordered(values, what):
    """TypeError for a collection without an order, whose values would land in any order."""
    if isinstance(values, (set, frozenset, dict)):
        raise TypeError(f"{what} must be in order, as a list, tuple or array, "
                        f"not a {type(values).__name__}")


def _rows(values, what):
    """A scalar, a sequence or an array as (list of items, whether it was a single item)."""
    if isinstance(values, (str, bytes)) or values is None:
        raise TypeError(f"{what} must be a number or numbers, not {type(values).__name__} {values!r}")
    _ordered(values, what)
    if _is_array(values):
        if values.ndim == 0:
            return [values.item()], True
        return list(values), False
    try:
        return list(values), False
    except TypeError:
        return [values], True


def _vector(values, what, smallest, largest):
    """One vector of `smallest` to `largest` numbers."""
    items, single = _rows(values, what)
    if single:
        raise TypeError(f"{what} must be a sequence of numbers, not {values!r}")
    if not smallest <= len(items) <= largest:
        count = f"{smallest} to {largest}" if smallest != largest else f"{smallest}"
        raise ValueError(f"{what} takes {count} values, got {len(items)}")
    return [_number(v, what) for v in items]


def _fractions(x):
    values = _vector(x, "mole fractions", 1, 4)
    if any(v < 0.0 for v in values):
        raise ValueError(f"mole fractions cannot be negative: {values}")
    return values


def _temperature(t):
    value = _number(t, "a temperature")
    if value <= 0.0:
        raise ValueError(f"temperatures are in kelvin and must be positive, not {value!r}")
    return value


def _mixtures(x, vector, what="a composition"):
    """One mixture, or many, one per row: (list of mixtures, whether there was one)."""
    if isinstance(x, (str, bytes)) or x is None:
        raise TypeError(f"{what} must be numbers, not {type(x).__name__} {x!r}")
    _ordered(x, what)
    if _is_array(x):
        if x.ndim == 2:
            return [vector(row) for row in x], False
        return [vector(x)], True
    if isinstance(x, numbers.Number) or not hasattr(x, "__iter__"):
        return [vector(x)], True
    rows = list(x)
    if rows and all(not isinstance(r, (str, bytes, numbers.Number)) and hasattr(r, "__iter__")
                    for r in rows):
        return [vector(row) for row in rows], False
    return [vector(rows)], True


def _result(values, single, as_array):
    if single:
        return values[0]
    return numpy.asarray(values, dtype=float) if as_array else values


# --- The library ---------------------------------------------------------------------------------


class Library:
    """One loaded tolmarex library file and its six routines.

    Library(path) loads that file.  Library() looks, in this order, at the file that the
    environment variable TOLMAREX_LIBRARY names; beside the package (its own folder, or the lib
    folder of the prefix it is installed under, bin on Windows); the plain build trees of a
    source checkout,
    never a sanitizer build; and last asks the system's loader, for libtolmarex.so.1 (tolmarex.dll
    on Windows) and then through ctypes.util.find_library.  A failure raises OSError and names
    every place it looked.

    Fractions must be finite and not negative, temperatures finite and positive.  The reaction's
    concentrations may be any finite numbers, as a solver produces them, negative ones included:
    the library computes the rate of whatever it is given.
    """

    def __init__(self, path=None):
        self._dll, self.path = self._find(path)
        self._routines = {}
        for name in ROUTINES:
            routine = getattr(self._dll, name)
            routine.argtypes = [_Doubles, _Integers, _Doubles, _Integers, _Integers, _Integers,
                                ctypes.c_void_p]
            routine.restype = None
            self._routines[name] = routine

    @staticmethod
    def _find(path):
        """The loaded library and its path; OSError naming every place looked at."""
        if path is not None:
            return _load(Path(path)), Path(path)
        tried = []
        for where, candidate in _candidates():
            if where != "TOLMAREX_LIBRARY" and not candidate.is_file():
                tried.append(f"{candidate} ({where}): no such file")
                continue
            try:
                return _load(candidate.resolve() if candidate.exists() else candidate), candidate
            except OSError as error:
                if where == "TOLMAREX_LIBRARY":  # named on purpose: no other file instead
                    raise OSError(f"cannot load tolmarex from TOLMAREX_LIBRARY: {error}") from None
                tried.append(f"{candidate} ({where}): {error}")
        # The system's loader itself, by the library's file name, as a host's dlopen() or
        # LoadLibrary() would search: the loader's path (LD_LIBRARY_PATH, its cache, the system's
        # folders).  Then ctypes' own search, which also knows the unversioned name.
        for name in _FILE_NAMES[:1]:
            try:
                return _load(name), Path(name)
            except OSError:
                pass
        system = ctypes.util.find_library("tolmarex")
        if system:
            try:
                return _load(system), Path(system)
            except OSError as error:
                tried.append(f"{system} (the system's loader): {error}")
        else:
            tried.append("the system's loader: it knows no tolmarex library")
        raise OSError("cannot load tolmarex; looked at: " + "; ".join(tried) +
                      ". Install the library (Debian's libtolmarex1 package, or cmake --install "
                      "and ldconfig), or set TOLMAREX_LIBRARY to its file")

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
        """Mean molar mass in g/mol of one mixture, or of each row of a list or 2-D array."""
        mixtures, single = _mixtures(x, _fractions)
        values = [self._call("KR47ZD_PUAVMOLW", m, len(m), [1], [1])[0] for m in mixtures]
        return _result(values, single, _is_array(x))

    def _property(self, name, t, x):
        temperatures, one_temperature = _rows(t, "a temperature")
        temperatures = [_temperature(v) for v in temperatures]
        mixtures, one_mixture = _mixtures(x, _fractions)
        if one_temperature:
            temperatures = temperatures * len(mixtures)
        elif one_mixture:
            mixtures = mixtures * len(temperatures)
        elif len(temperatures) != len(mixtures):
            raise ValueError(f"{len(temperatures)} temperatures for {len(mixtures)} mixtures: "
                             "give one temperature, one mixture, or one of each per row")
        values = [self._call(name, [temperature, 0.0] + m, len(m), [1], [1, 2, 3])[0]
                  for temperature, m in zip(temperatures, mixtures)]
        return _result(values, one_temperature and one_mixture, _is_array(t) or _is_array(x))

    def heat_capacity(self, t, x):
        """Molar heat capacity in kJ/(mol K) at T in K; T and x may each be many (see Library)."""
        return self._property("KR47ZD_PUGHCAPMCV", t, x)

    def enthalpy(self, t, x):
        """Molar enthalpy relative to 273.15 K, in kJ/mol, at T in K."""
        return self._property("KR47ZD_PUGENTHM", t, x)

    def viscosity(self, t, x):
        """Viscosity in Pa s at T in K."""
        return self._property("KR47ZD_PUGVISC", t, x)

    def reaction(self, c):
        """The reaction rate and the four source terms for concentrations c1, c2, c3.

        The concentrations may be any finite numbers, negative ones included.  For a list or 2-D
        array of rows of three, the rates and the source terms of each row."""
        rows, single = _mixtures(c, lambda row: _vector(row, "concentrations", 3, 3),
                                 "the concentrations")
        results = [self._call("KR47ZD_PUGCTC", [0.0, 0.0] + r, 4, [4, 1], [1, 2, 3]) for r in rows]
        if single:
            source = results[0][:4]
            return results[0][4], numpy.asarray(source, dtype=float) if _is_array(c) else source
        rates = [y[4] for y in results]
        sources = [y[:4] for y in results]
        if _is_array(c):
            return numpy.asarray(rates, dtype=float), numpy.asarray(sources, dtype=float)
        return rates, sources

    def constant_block(self, n):
        """The constant block of n values (0 to MOST_CONSTANT_SLOTS)."""
        if _is_array(n) and n.ndim == 0:
            n = n.item()
        if isinstance(n, bool) or not isinstance(n, numbers.Integral):
            raise TypeError(f"the block size must be an integer, not {type(n).__name__} {n!r}")
        if not 0 <= n <= MOST_CONSTANT_SLOTS:
            raise ValueError(f"the block size must be from 0 to {MOST_CONSTANT_SLOTS}, not {n}")
        if n == 0:
            return []
        return self._call("KR47ZD_PUGCTHT", [0.0, 0.0], 4, [int(n)], [1, 2])
