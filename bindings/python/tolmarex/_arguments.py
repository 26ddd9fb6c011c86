# SPDX-License-Identifier: MIT
"""The package's rules for its arguments: what a temperature, a mixture, concentrations and a
block size may be, one or many, as lists or as numpy arrays.  TypeError for the wrong kind of
argument, ValueError for a wrong value, so that a mistake shows at once instead of as a NaN."""

import math
import numbers
from typing import Any, List, Sequence, Union

try:  # numpy is optional: with it, arrays in give arrays out
    import numpy
    import numpy.ma
except ImportError:  # pragma: no cover - depends on the environment
    numpy = None

# What the routines take and give, for type checkers (the package has py.typed): a temperature
# or many, a mixture or many, a result or many (an array where an array went in).
Number = Union[float, int]
Temperatures = Union[Number, Sequence[Number], Any]  # Any: a numpy array
Mixtures = Union[Sequence[Number], Sequence[Sequence[Number]], Any]
Results = Union[float, List[float], Any]

# The largest constant block the package asks for: 10 000 000 values, 80 MB.
MOST_CONSTANT_SLOTS = 10_000_000


def _is_array(value):
    return numpy is not None and isinstance(value, numpy.ndarray)


def _unmasked(value, what):
    """TypeError for a numpy masked array: every point is computed, so a mask could not be
    honoured, and dropping it would return results for the masked points as if they were data."""
    if isinstance(value, numpy.ma.MaskedArray):
        raise TypeError(f"{what} must not be a masked array: every point is computed, so its "
                        "mask would be lost; pass .filled(...) or .compressed() instead")


def _number(value, what):
    """One real number, as a float; TypeError for anything that is not a number, ValueError for
    one that is not finite or lies beyond binary64's range."""
    if type(value) is float:  # the usual case, first
        if math.isfinite(value):
            return value
        raise ValueError(f"{what} must be finite, not {value!r}")
    if _is_array(value) and value.ndim == 0:
        _unmasked(value, what)
        value = value.item()
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{what} must be a number, not {type(value).__name__} {value!r}")
    try:
        value = float(value)
    except OverflowError:  # an int or a Fraction too large for any binary64
        shown = repr(value)
        shown = shown if len(shown) <= 40 else shown[:36] + " ..."
        raise ValueError(f"{what} must be finite, not {shown}, which is beyond binary64's "
                         "range") from None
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
        _unmasked(values, what)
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
        raise ValueError(f"{what} take {count} values, got {len(items)}")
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
    booleans, complex numbers or text, or for a masked array."""
    _unmasked(value, what)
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


def _temperature_array(t, check=True):
    """Temperatures as a 1-D float64 array, and whether there was one; None where t is not a
    numeric array.  Their values are checked unless `check` is false: tolmarex_arrays' loop
    checks them then."""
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
    if check:
        _check_temperatures(values)
    return values, single


def _check_temperatures(values):
    """ValueError for the first of a 1-D float64 array of temperatures that is refused."""
    k = _first_bad(values, 0.0, strict=True)
    if k is not None:
        raise _refused_temperature(values, k)


def _refused_temperature(values, k):
    return ValueError(f"temperatures are in kelvin and must be finite and positive: "
                      f"the temperature at index {k} (counting from 0) is {values[k]!r}")


def _fraction_array(x, check=True):
    """Mixtures as a 2-D float64 array, a row each, and whether there was one; None where x is
    not a numeric array.  Their values are checked unless `check` is false."""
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
        raise ValueError(f"mole fractions take 1 to 4 values, got {rows.shape[1]}")
    if check:
        _check_fractions(rows)
    return rows, single


def _check_fractions(rows):
    """ValueError for the first fraction of a 2-D float64 array of mixtures that is refused."""
    k = _first_bad(rows.reshape(-1), 0.0)
    if k is not None:
        raise _refused_fraction(rows, k)


def _refused_fraction(rows, k):
    """The error for value k, counted row by row, of a 2-D array of mixtures."""
    return ValueError(f"mole fractions must be finite and cannot be negative: the mixture at "
                      f"index {k // rows.shape[1]} (counting from 0) has {rows.reshape(-1)[k]!r}")


def _concentration_array(values, check=True):
    """A float64 array of concentrations as rows of three, and whether there was one row.  Their
    values are checked unless `check` is false."""
    if values.ndim not in (1, 2) or values.shape[-1] != 3:
        raise ValueError(f"concentrations take 3 values, a row of them or rows, not an array "
                         f"of shape {values.shape}")
    single = values.ndim == 1
    rows = values.reshape(-1, 3)
    if check:
        _check_concentrations(rows)
    return rows, single


def _check_concentrations(rows):
    """ValueError for the first value of rows of concentrations that is not finite."""
    k = _first_bad(rows.reshape(-1))
    if k is not None:
        raise _refused_concentration(rows, k)


def _refused_concentration(rows, k):
    return ValueError(f"concentrations must be finite: the row at index {k // 3} (counting from "
                      f"0) has {rows.reshape(-1)[k]!r}")


def _block_size(n):
    """The size of a constant block, as an int from 0 to MOST_CONSTANT_SLOTS."""
    if _is_array(n) and n.ndim == 0:
        n = n.item()
    if isinstance(n, bool) or not isinstance(n, numbers.Integral):
        raise TypeError(f"the block size must be an integer, not {type(n).__name__} {n!r}")
    if not 0 <= n <= MOST_CONSTANT_SLOTS:
        raise ValueError(f"the block size must be from 0 to {MOST_CONSTANT_SLOTS}, not {n}")
    return int(n)
