#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the platform wheel of the Python package for one release target, from its staged
install tree: the package with the library and tolmarex_arrays inside it, so that a pip install
needs no library of the system's and no environment variable.  It holds no probe.  The script
prints the wheel's file name.

Nothing in the wheel is tied to one Python, so its tag is py3-none; a Linux wheel is tagged
manylinux_2_17 (and manylinux2014) after its shared objects are read to need no newer glibc
symbol and no other library's versions.  The same tree gives the same bytes: every entry has
the time of SOURCE_DATE_EPOCH, a fixed mode and a fixed place: the package's files sorted, then
its two libraries, then the dist-info, RECORD last.
"""

import argparse
import base64
import hashlib
import os
import re
import subprocess
import sys
import time
import tomllib
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PLATFORMS = {
    "linux-x86_64": ("manylinux_2_17_x86_64", "manylinux2014_x86_64"),
    "linux-aarch64": ("manylinux_2_17_aarch64", "manylinux2014_aarch64"),
    "windows-x64": ("win_amd64",),
}
NEWEST_GLIBC = (2, 17)  # what manylinux_2_17 allows


def binaries(root, target):
    """(name in the package, staged file) of the library and tolmarex_arrays."""
    if target.startswith("windows"):
        return [(name, root / "bin" / name) for name in ("tolmarex.dll", "tolmarex_arrays.dll")]
    found = []
    for stem in ("libtolmarex", "libtolmarex_arrays"):
        # The file itself under its soname, as the loader and the package know it.
        versioned = sorted(p for p in root.glob(f"lib/{stem}.so.*.*.*")
                           if not p.name.endswith(".debug"))
        if len(versioned) != 1:
            sys.exit(f"wheel.py: {root}/lib holds no single {stem}.so.X.Y.Z")
        found.append((f"{stem}.so.{versioned[0].name.split('.so.')[1].split('.')[0]}",
                      versioned[0]))
    return found


def glibc_versions_fit(path):
    """Why `path` may not carry a manylinux_2_17 tag, or "" if it may."""
    out = subprocess.run(["readelf", "-V", "-W", str(path)], capture_output=True, text=True,
                         check=True).stdout
    needs = out.split("Version needs section", 1)[-1] if "Version needs section" in out else ""
    for name in re.findall(r"Name: ([A-Za-z_]+[0-9.]+)", needs):
        match = re.fullmatch(r"GLIBC_([0-9.]+)", name)
        if not match:
            return f"{path.name} needs {name}"
        if tuple(int(p) for p in match.group(1).split(".")) > NEWEST_GLIBC:
            return f"{path.name} needs {name}, newer than glibc 2.17"
    return ""


def metadata(version):
    project = tomllib.loads((ROOT / "bindings/python/pyproject.toml").read_text())["project"]
    lines = ["Metadata-Version: 2.1", f"Name: {project['name']}", f"Version: {version}",
             f"Summary: {project['description']}",
             f"Requires-Python: {project['requires-python']}",
             f"License: {project['license']['text']}"]
    lines += [f"Author: {a['name']}" for a in project.get("authors", [])]
    lines += [f"Project-URL: {k}, {v}" for k, v in project.get("urls", {}).items()]
    lines += [f"Keywords: {','.join(project.get('keywords', []))}"]
    lines += [f"Classifier: {c}" for c in project.get("classifiers", [])]
    for extra, needs in project.get("optional-dependencies", {}).items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {n}; extra == "{extra}"' for n in needs]
    lines.append("Description-Content-Type: text/markdown")
    readme = (ROOT / "bindings/python" / project["readme"]).read_text(encoding="utf-8")
    return ("\n".join(lines) + "\n\n" + readme).encode("utf-8")


def record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def main(arguments):
    parser = argparse.ArgumentParser(prog="scripts/release/wheel.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     allow_abbrev=False)
    parser.add_argument("root", metavar="ROOT", type=Path,
                        help="the staged tree of `cmake --install` (components runtime and python)")
    parser.add_argument("target", metavar="TARGET", choices=PLATFORMS,
                        help="the release target: " + ", ".join(PLATFORMS))
    parser.add_argument("folder", metavar="FOLDER", type=Path, help="where the wheel goes")
    parsed = parser.parse_args(arguments)
    root, target, folder = parsed.root, parsed.target, parsed.folder
    package = root / "lib/python3/site-packages/tolmarex"
    version = re.search(r'^__version__ = "([^"]+)"', (package / "__init__.py").read_text(),
                        re.M).group(1)
    platforms = PLATFORMS[target]
    entries = {}
    for path in sorted(package.rglob("*")):
        if path.is_file() and "__pycache__" not in path.parts:
            entries[f"tolmarex/{path.relative_to(package).as_posix()}"] = path.read_bytes()
    for name, path in binaries(root, target):
        if target.startswith("linux"):
            why = glibc_versions_fit(path)
            if why:
                sys.exit(f"wheel.py: no manylinux_2_17 tag: {why}")
        entries[f"tolmarex/{name}"] = path.read_bytes()
    info = f"tolmarex-{version}.dist-info"
    entries[f"{info}/METADATA"] = metadata(version)
    entries[f"{info}/LICENSE"] = (ROOT / "LICENSE").read_bytes()
    entries[f"{info}/WHEEL"] = ("Wheel-Version: 1.0\nGenerator: tolmarex scripts/release/wheel.py\n"
                                "Root-Is-Purelib: false\n" +
                                "".join(f"Tag: py3-none-{p}\n" for p in platforms)).encode()
    record = [record_line(name, data) for name, data in entries.items()]
    entries[f"{info}/RECORD"] = ("\n".join(record + [f"{info}/RECORD,,"]) + "\n").encode()
    wheel = folder / f"tolmarex-{version}-py3-none-{'.'.join(platforms)}.whl"
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)  # zip: 1980 on
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries.items():  # the package, then the dist-info, RECORD last
            entry = zipfile.ZipInfo(name, stamp)
            entry.external_attr = (0o100755 if name.endswith((".so.1", ".dll")) else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3
            archive.writestr(entry, data, compresslevel=9)
    print(wheel.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
