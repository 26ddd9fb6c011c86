# SPDX-License-Identifier: MIT
"""Where the package finds the library file and tolmarex_arrays, and how it loads them."""

import ctypes
import ctypes.util
import os
from pathlib import Path

from ._library_extent import cut_short
from ._routines import ROUTINES

_WINDOWS = os.name == "nt"


def _file_names(windows):
    return ("tolmarex.dll",) if windows else ("libtolmarex.so.1", "libtolmarex.so")


_FILE_NAMES = _file_names(_WINDOWS)


def _arrays_file_names(windows):
    return ("tolmarex_arrays.dll",) if windows else ("libtolmarex_arrays.so.1",)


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


def _named_file(path):
    """Whether the loader takes `path` as that very file: a name with a folder in it.  A bare name
    sends it searching its own path."""
    return os.sep in str(path) or (os.altsep is not None and os.altsep in str(path))


def _open(path):
    """ctypes.CDLL(path), after making sure that a file named by its folder is whole: the loader
    would map a file cut short past its end, and the interpreter would die of it."""
    why = cut_short(path) if _named_file(path) else None
    if why is not None:
        raise OSError(f"{path} is {why}")
    return ctypes.CDLL(str(path))


def _load(path):
    routines = _open(path)
    for name in ROUTINES:
        if not hasattr(routines, name):
            raise OSError(f"{path} does not export {name}")
    return routines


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


# The version of tolmarex_arrays' declarations that this package calls (TOLMAREX_ARRAYS_INTERFACE
# of tolmarex_arrays.h): a file of another version is passed over.
_ARRAYS_INTERFACE = 3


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
            arrays = _open(place)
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

