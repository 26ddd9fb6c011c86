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
per row) gives one result per mixture; a temperature for each mixture pairs them up.  They pair
as numpy broadcasts: N temperatures and N mixtures, or one of either with N of the other, give N
results, and N may be 0, so that an empty array of either gives an empty result; other counts are
a ValueError.  With numpy, arrays come back as arrays, and a 0-d array counts as a scalar.  numpy is optional.  Many points
go to the library in one call of tolmarex_arrays, a small C loop beside the library, found as the
library is; without it they are called one by one, with the same results.  A numpy array of any
integer or floating type is read as binary64, copied only where it is not already a C-contiguous
float64 array; arrays of booleans, complex numbers, text or objects are refused as the wrong
kind (objects go through the rules for lists).  A wrong value in an array is named by its index.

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
import threading
from pathlib import Path
from typing import Any, List, Sequence, Tuple, Union

try:  # numpy is optional: with it, arrays in give arrays out
    import numpy
except ImportError:  # pragma: no cover - depends on the environment
    numpy = None

__all__ = ["Library", "Mixtures", "Results", "ROUTINES", "Temperatures", "__version__"]

# The version of include/tolmarex.h, which the package's tests hold it to.
__version__ = "1.1.0"

# The exported routines, in the order of the export table.
# routines: written by scripts/routines/routine_lists.py from interface/routines.inc; do not edit by hand
ROUTINES = (
    "KR47ZD_PUAVMOLW",
    "KR47ZD_PUGCTC",
    "KR47ZD_PUGCTHT",
    "KR47ZD_PUGENTHM",
    "KR47ZD_PUGHCAPMCV",
    "KR47ZD_PUGVISC",
)
# end of routines

# What the routines take and give, for type checkers (the package has py.typed): a temperature
# or many, a mixture or many, a result or many (an array where an array went in).
Number = Union[float, int]
Temperatures = Union[Number, Sequence[Number], Any]  # Any: a numpy array
Mixtures = Union[Sequence[Number], Sequence[Sequence[Number]], Any]
Results = Union[float, List[float], Any]

# The largest constant block the package asks for: 10 000 000 values, 80 MB.
MOST_CONSTANT_SLOTS = 10_000_000

_WINDOWS = os.name == "nt"


def _file_names(windows):
    return ("tolmarex.dll",) if windows else ("libtolmarex.so.1", "libtolmarex.so")


_FILE_NAMES = _file_names(_WINDOWS)


def _arrays_file_names(windows):
    return ("tolmarex_arrays.dll",) if windows else ("libtolmarex_arrays.so.1",)


# The version of tolmarex_arrays' declarations that this package calls (TOLMAREX_ARRAYS_INTERFACE
# of tolmarex_arrays.h), and what its loops return for having done the work.
_ARRAYS_INTERFACE = 2
_ARRAYS_DONE = 0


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


def _candidates(windows=_WINDOWS, arrays=False):
    """Where Library() looks, in order: (what the place is, the file).  `windows` chooses the
    Windows layout and file name, which the release's tests check on its Windows archive;
    `arrays`, the files of tolmarex_arrays instead of the library's."""
    names = _arrays_file_names(windows) if arrays else _file_names(windows)
    found = []
    variable = None if arrays else os.environ.get("TOLMAREX_LIBRARY")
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
    if type(value) is float:  # the usual case, first
        if math.isfinite(value):
            return value
        raise ValueError(f"{what} must be finite, not {value!r}")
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


def _paired(temperatures, mixtures):
    """How many points `temperatures` temperatures and `mixtures` mixtures make, as numpy
    broadcasts them: N of each, or one of either with N of the other, make N, and N may be 0.
    ValueError for other counts."""
    if temperatures == mixtures or mixtures == 1:
        return temperatures
    if temperatures == 1:
        return mixtures
    raise ValueError(f"{temperatures} temperatures for {mixtures} mixtures: give one "
                     "temperature, one mixture, or one of each per row")


def _result(values, single, as_array):
    if single:
        return values[0]
    return numpy.asarray(values, dtype=float) if as_array else values


def _numeric_array(value, what):
    """A numpy array of numbers as a C-contiguous float64 array, copied only where it must be;
    None for an array of objects, which goes through the rules for lists; TypeError for one of
    booleans, complex numbers or text."""
    kind = value.dtype.kind
    if kind == "O":
        return None
    if kind not in "fiu":
        raise TypeError(f"{what} must be numbers, not an array of {value.dtype}")
    return numpy.asarray(value, dtype=numpy.float64, order="C")


def _first_bad(values, lowest=-math.inf, strict=False):
    """The index of the first value of a float64 array that is not finite, or lies below `lowest`
    (at or below it where `strict`); None if there is none.  tolmarex_arrays_first_outside's rule,
    over a whole array at once."""
    with numpy.errstate(invalid="ignore"):
        bad = ~numpy.isfinite(values) | ((values <= lowest) if strict else (values < lowest))
    return int(bad.argmax()) if bad.any() else None


def _temperature_array(t):
    """Temperatures as a 1-D float64 array, and whether there was one; None where t is not a
    numeric array."""
    if not _is_array(t):
        return None
    values = _numeric_array(t, "a temperature")
    if values is None:
        return None
    if values.ndim > 1:
        raise TypeError(f"temperatures must be a number or a vector, not an array of shape "
                        f"{values.shape}")
    single = values.ndim == 0
    values = values.reshape(-1)
    k = _first_bad(values, 0.0, strict=True)
    if k is not None:
        raise ValueError(f"temperatures are in kelvin and must be finite and positive: "
                         f"temperature {k} is {values[k]!r}")
    return values, single


def _fraction_array(x):
    """Mixtures as a 2-D float64 array, a row each, and whether there was one; None where x is
    not a numeric array."""
    if not _is_array(x):
        return None
    values = _numeric_array(x, "a composition")
    if values is None:
        return None
    if values.ndim == 0 or values.ndim > 2:
        raise TypeError(f"a composition must be a vector or a 2-D array of rows, not an array of "
                        f"shape {values.shape}")
    single = values.ndim == 1
    rows = values.reshape(1, -1) if single else values
    if not 1 <= rows.shape[1] <= 4:
        raise ValueError(f"mole fractions takes 1 to 4 values, got {rows.shape[1]}")
    flat = rows.reshape(-1)
    k = _first_bad(flat, 0.0)
    if k is not None:
        raise ValueError(f"mole fractions must be finite and cannot be negative: mixture "
                         f"{k // rows.shape[1]} has {flat[k]!r}")
    return rows, single


# --- The library ---------------------------------------------------------------------------------


_DoubleArray6 = ctypes.c_double * 6
_DoubleArray5 = ctypes.c_double * 5
# The positions and sizes of a single call, which the routines only read: shared by every thread.
# X holds its three blocks at 1, 2 and 3; the mean molar mass takes the third as its first.
_IX_PROPERTY = (ctypes.c_int64 * 3)(1, 2, 3)
_IX_COMPOSITION = (ctypes.c_int64 * 3)(3, 2, 3)
_IY_ONE = (ctypes.c_int64 * 1)(1)
_IY_REACTION = (ctypes.c_int64 * 2)(1, 5)
_NY_ONE = (ctypes.c_int64 * 1)(1)
_NY_REACTION = (ctypes.c_int64 * 2)(4, 1)
_NC_FOUR = ctypes.c_int64(4)


class _Scratch(threading.local):
    """The X and Y of a single call, one pair per thread: ctypes lets go of the interpreter lock
    during a call, so threads must not share them."""

    def __init__(self):
        self.x = _DoubleArray6()
        self.y = _DoubleArray5()
        self.nc = ctypes.c_int64(4)


def _load_arrays(library_path, windows=_WINDOWS):
    """tolmarex_arrays, where the library is found: beside the library's file, beside the
    package or in a build tree, then by the system's loader; None if it is nowhere."""
    names = _arrays_file_names(windows)
    places = []
    if library_path is not None and Path(library_path).parent != Path("."):
        places += [Path(library_path).parent / name for name in names]
    places += [path for _, path in _candidates(windows, arrays=True)]
    for place in [p for p in places if p.is_file()] + [Path(name) for name in names]:
        try:
            arrays = ctypes.CDLL(str(place))
        except OSError:
            continue
        if _arrays_interface(arrays) == _ARRAYS_INTERFACE:
            return arrays, place
    return None, None


def _arrays_interface(arrays):
    """The version of tolmarex_arrays' declarations that a loaded file follows; None for the
    first, which had no lengths and no way to say so."""
    try:
        interface = arrays.tolmarex_arrays_interface
    except AttributeError:
        return None
    interface.argtypes = []
    interface.restype = ctypes.c_int
    return interface()


class Library:
    """One loaded tolmarex library file and its six routines.

    Library(path) loads that file.  Library() looks, in this order, at the file that the
    environment variable TOLMAREX_LIBRARY names; beside the package (its own folder, or the lib
    folder of the prefix it is installed under, bin on Windows); the plain build trees of a
    source checkout, never a sanitizer build; and last asks the system's loader, for
    libtolmarex.so.1 (tolmarex.dll on Windows) and then through ctypes.util.find_library.  A
    failure raises OSError and names every place it looked.

    Many points go through tolmarex_arrays, found beside the library's file first and then by
    the same rules; `arrays_path` names the file in use, or is None where there is none and the
    points are called one by one.

    Fractions must be finite and not negative, temperatures finite and positive.  The reaction's
    concentrations may be any finite numbers, as a solver produces them, negative ones included:
    the library computes the rate of whatever it is given.
    """

    def __init__(self, path: Union[str, os.PathLike, None] = None) -> None:
        self._dll, self.path = self._find(path)
        self._routines = {}
        self._addresses = {}
        for name in ROUTINES:
            routine = getattr(self._dll, name)
            routine.argtypes = [_Doubles, _Integers, _Doubles, _Integers, _Integers, _Integers,
                                ctypes.c_void_p]
            routine.restype = None
            self._routines[name] = routine
            self._addresses[name] = ctypes.cast(routine, ctypes.c_void_p)
        self._scratch = _Scratch()
        arrays, self.arrays_path = _load_arrays(self.path)
        self._arrays = None
        if arrays is not None:
            try:
                self._arrays = (arrays.tolmarex_arrays_property, arrays.tolmarex_arrays_reaction)
            except AttributeError:
                self.arrays_path = None
        if self._arrays is not None:
            property_loop, reaction_loop = self._arrays
            # Each array with its length: the loop reaches past none of them.
            property_loop.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                      ctypes.c_void_p, ctypes.c_int64, ctypes.c_int64,
                                      ctypes.c_void_p, ctypes.c_int64, ctypes.c_int64,
                                      ctypes.c_int64, ctypes.c_void_p, ctypes.c_int64,
                                      ctypes.c_int64]
            property_loop.restype = ctypes.c_int
            reaction_loop.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64,
                                      ctypes.c_int64, ctypes.c_void_p, ctypes.c_int64,
                                      ctypes.c_void_p, ctypes.c_int64, ctypes.c_int64]
            reaction_loop.restype = ctypes.c_int
        self._arrays_owner = arrays  # kept loaded as long as this object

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

    # --- One point ---------------------------------------------------------------------------

    def _one(self, name, t, fractions):
        """One call of a one-value routine: X holds T at 1 and the fractions from 3."""
        scratch = self._scratch
        xs = scratch.x
        xs[0] = t
        for j, v in enumerate(fractions):
            xs[2 + j] = v
        scratch.nc.value = len(fractions)
        self._routines[name](xs, scratch.nc, scratch.y, _NY_ONE,
                             _IX_COMPOSITION if name == "KR47ZD_PUAVMOLW" else _IX_PROPERTY,
                             _IY_ONE, None)
        return scratch.y[0]

    def _one_reaction(self, c):
        scratch = self._scratch
        xs = scratch.x
        xs[2], xs[3], xs[4] = c
        self._routines["KR47ZD_PUGCTC"](xs, _NC_FOUR, scratch.y, _NY_REACTION, _IX_PROPERTY,
                                        _IY_REACTION, None)
        y = scratch.y
        return y[4], [y[0], y[1], y[2], y[3]]

    @staticmethod
    def _plain_point(t, x):
        """t and x when they are one plain temperature and one plain mixture, checked; else None.
        Anything else, or anything wrong, goes the general way, which says what is wrong."""
        if type(t) is not float and type(t) is not int:
            return None
        if type(x) is not list and type(x) is not tuple or not 1 <= len(x) <= 4:
            return None
        t = float(t)
        if not (t > 0.0 and t < math.inf):
            return None
        for v in x:
            if (type(v) is not float and type(v) is not int) or not 0.0 <= v < math.inf:
                return None
        return t

    # --- Many points -------------------------------------------------------------------------

    def _loop(self, name, t, t_length, x, x_length, nc, out, count):
        """tolmarex_arrays' loop of a one-value routine over `count` points, from the addresses
        and lengths of the arrays: one temperature or mixture serves every point."""
        done = self._arrays[0](self._addresses[name], name == "KR47ZD_PUAVMOLW", t, t_length,
                               1 if t_length > 1 else 0, x, x_length,
                               nc if x_length > nc else 0, nc, out, count, count)
        if done != _ARRAYS_DONE:  # the package's own fault: the counts were paired first
            raise RuntimeError(f"tolmarex_arrays refused {count} points of {t_length} "
                               f"temperatures and {x_length // nc} mixtures")

    def _many(self, name, temperatures, mixtures):
        """The routine for float64 arrays of temperatures and of mixtures, a row each, whose
        counts pair; a float64 array of the results."""
        count = _paired(len(temperatures), len(mixtures))
        out = numpy.empty(count, dtype=numpy.float64)
        nc = mixtures.shape[1]
        if self._arrays is not None:
            self._loop(name, temperatures.ctypes.data, len(temperatures), mixtures.ctypes.data,
                       mixtures.size, nc, out.ctypes.data, count)
        else:
            for k in range(count):
                out[k] = self._one(name, float(temperatures[k if len(temperatures) > 1 else 0]),
                                   mixtures[k if len(mixtures) > 1 else 0].tolist())
        return out

    def _many_lists(self, name, temperatures, mixtures):
        """The same for Python lists, already checked: a list of results."""
        count = _paired(len(temperatures), len(mixtures))
        # One by one without the loop, for a single point, or for rows of unlike counts.
        if self._arrays is None or count < 2 or any(len(m) != len(mixtures[0]) for m in mixtures):
            return [self._one(name, temperatures[k if len(temperatures) > 1 else 0],
                              mixtures[k if len(mixtures) > 1 else 0]) for k in range(count)]
        nc = len(mixtures[0])
        t = (ctypes.c_double * len(temperatures))(*temperatures)
        x = (ctypes.c_double * (nc * len(mixtures)))(*[v for m in mixtures for v in m])
        out = (ctypes.c_double * count)()
        self._loop(name, ctypes.addressof(t), len(temperatures), ctypes.addressof(x), len(x), nc,
                   ctypes.addressof(out), count)
        return list(out)

    # --- The routines ------------------------------------------------------------------------

    def mean_molar_mass(self, x: Mixtures) -> Results:
        """Mean molar mass in g/mol of one mixture, or of each row of a list or 2-D array."""
        if self._plain_point(1.0, x) is not None:
            return self._one("KR47ZD_PUAVMOLW", 0.0, x)
        rows = _fraction_array(x)
        if rows is not None:
            values, single = rows
            out = self._many("KR47ZD_PUAVMOLW", numpy.zeros(1), values)
            return float(out[0]) if single else out
        mixtures, single = _mixtures(x, _fractions)
        values = self._many_lists("KR47ZD_PUAVMOLW", [0.0], mixtures)
        return _result(values, single, _is_array(x))

    def _property(self, name, t, x):
        plain = self._plain_point(t, x)
        if plain is not None:
            return self._one(name, plain, x)
        temperature_array = _temperature_array(t)
        fraction_array = _fraction_array(x)
        if temperature_array is not None or fraction_array is not None:
            if temperature_array is None:
                temperatures, one_temperature = _rows(t, "a temperature")
                temperature_array = (numpy.array([_temperature(v) for v in temperatures],
                                                 dtype=numpy.float64), one_temperature)
            if fraction_array is None:
                mixtures, one_mixture = _mixtures(x, _fractions)
                if len({len(m) for m in mixtures}) > 1:  # rows of unlike counts: as lists
                    temperatures, one_temperature = temperature_array
                    return self._lists(name, temperatures.tolist(), one_temperature, mixtures,
                                       one_mixture, as_array=True)
                fraction_array = (numpy.array(mixtures, dtype=numpy.float64).reshape(
                    len(mixtures), -1), one_mixture)
            (temperatures, one_temperature), (mixtures, one_mixture) = (temperature_array,
                                                                        fraction_array)
            out = self._many(name, temperatures, mixtures)
            return float(out[0]) if one_temperature and one_mixture else out
        temperatures, one_temperature = _rows(t, "a temperature")
        temperatures = [_temperature(v) for v in temperatures]
        mixtures, one_mixture = _mixtures(x, _fractions)
        return self._lists(name, temperatures, one_temperature, mixtures, one_mixture)

    def _lists(self, name, temperatures, one_temperature, mixtures, one_mixture, as_array=False):
        """The routine for checked lists of temperatures and mixtures."""
        if _paired(len(temperatures), len(mixtures)) == 0:
            return numpy.empty(0, dtype=numpy.float64) if as_array else []
        values = self._many_lists(name, temperatures, mixtures)
        return _result(values, one_temperature and one_mixture, as_array)

    def heat_capacity(self, t: Temperatures, x: Mixtures) -> Results:
        """Molar heat capacity in kJ/(mol K) at T in K; T and x may each be many (see Library)."""
        return self._property("KR47ZD_PUGHCAPMCV", t, x)

    def enthalpy(self, t: Temperatures, x: Mixtures) -> Results:
        """Molar enthalpy relative to 273.15 K, in kJ/mol, at T in K."""
        return self._property("KR47ZD_PUGENTHM", t, x)

    def viscosity(self, t: Temperatures, x: Mixtures) -> Results:
        """Viscosity in Pa s at T in K."""
        return self._property("KR47ZD_PUGVISC", t, x)

    def reaction(self, c: Mixtures) -> Tuple[Results, Any]:
        """The reaction rate and the four source terms for concentrations c1, c2, c3.

        The concentrations may be any finite numbers, negative ones included.  For a list or 2-D
        array of rows of three, the rates and the source terms of each row."""
        if _is_array(c):
            values = _numeric_array(c, "the concentrations")
            if values is not None:
                return self._reaction_array(values)
        rows, single = _mixtures(c, lambda row: _vector(row, "concentrations", 3, 3),
                                 "the concentrations")
        results = [self._one_reaction(r) for r in rows]
        if single:
            return results[0]
        return [r for r, _ in results], [s for _, s in results]

    def _reaction_array(self, values):
        if values.ndim not in (1, 2) or values.shape[-1] != 3:
            raise ValueError(f"concentrations takes 3 values, a row of them or rows, not an array "
                             f"of shape {values.shape}")
        single = values.ndim == 1
        rows = values.reshape(-1, 3)
        k = _first_bad(rows.reshape(-1))
        if k is not None:
            raise ValueError(f"concentrations must be finite: row {k // 3} has {rows.reshape(-1)[k]!r}")
        count = len(rows)
        rate = numpy.empty(count, dtype=numpy.float64)
        source = numpy.empty((count, 4), dtype=numpy.float64)
        if self._arrays is not None:
            done = self._arrays[1](self._addresses["KR47ZD_PUGCTC"], rows.ctypes.data, rows.size,
                                   3, rate.ctypes.data, count, source.ctypes.data, source.size,
                                   count)
            if done != _ARRAYS_DONE:  # the package's own fault: the shape was checked first
                raise RuntimeError(f"tolmarex_arrays refused {count} rows of concentrations")
        else:
            for k in range(count):
                rate[k], source[k] = self._one_reaction(rows[k].tolist())
        if single:
            return float(rate[0]), source[0]
        return rate, source

    def constant_block(self, n: int) -> List[float]:
        """The constant block of n values (0 to MOST_CONSTANT_SLOTS)."""
        if _is_array(n) and n.ndim == 0:
            n = n.item()
        if isinstance(n, bool) or not isinstance(n, numbers.Integral):
            raise TypeError(f"the block size must be an integer, not {type(n).__name__} {n!r}")
        if not 0 <= n <= MOST_CONSTANT_SLOTS:
            raise ValueError(f"the block size must be from 0 to {MOST_CONSTANT_SLOTS}, not {n}")
        if n == 0:
            return []
        y = (ctypes.c_double * int(n))()
        ny = (ctypes.c_int64 * 1)(int(n))
        self._routines["KR47ZD_PUGCTHT"](self._scratch.x, _NC_FOUR, y, ny, _IX_PROPERTY, _IY_ONE,
                                         None)
        return list(y)
