#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The package as a user installs it: pip into a new venv, with no network, then used from a
folder outside the source tree.  Checks that every file of the package went in, every rule by
which Library() finds the library, the error that names where it looked, `python -m tolmarex`
against the probe's table, and the unit suite on the installed package.

    venv_install.py SOURCE WORK LIBRARY PROBE

SOURCE: the project; WORK: a scratch folder; LIBRARY: the built library; PROBE: tolmarex-probe.
"""

import os
import shutil
import subprocess
import sys
import venv
from pathlib import Path


def run(python, code, env=None, cwd=None):
    """Runs `code` in the venv's interpreter; returns what it printed."""
    full = {k: v for k, v in os.environ.items()
            if k not in ("TOLMAREX_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
    full.update(env or {})
    done = subprocess.run([str(python), "-c", code], env=full, cwd=cwd, capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise SystemExit(f"failed: {code}\n{done.stdout}{done.stderr}")
    return done.stdout.strip()


def main(source, work, library, probe):
    source, work = Path(source), Path(work)
    library = Path(library).absolute()  # its file name, libtolmarex.so.1: copies take that name
    shutil.rmtree(work, ignore_errors=True)
    outside = work / "elsewhere"
    outside.mkdir(parents=True)

    venv.EnvBuilder(system_site_packages=True, with_pip=True).create(work / "venv")
    python = work / "venv" / "bin" / "python"
    # pip builds in the folder it installs from: a copy, so that the source tree stays clean.
    package = work / "package"
    shutil.copytree(source / "bindings" / "python", package, ignore=shutil.ignore_patterns(
        "build", "*.egg-info", "__pycache__"))
    subprocess.run([str(python), "-m", "pip", "install", "--quiet", "--no-index",
                    "--no-build-isolation", str(package)], check=True)
    installed = Path(run(python, "import tolmarex, os; print(os.path.dirname(tolmarex.__file__))",
                         cwd=outside))
    if installed == (source / "bindings" / "python" / "tolmarex").resolve():
        raise SystemExit(f"tolmarex was imported from the source tree, not the venv: {installed}")
    # Every file of the package, each module and py.typed, went in with it.
    package_files = {p.name for p in (source / "bindings" / "python" / "tolmarex").iterdir()
                     if p.is_file()}
    missing = sorted(package_files - {p.name for p in installed.iterdir()})
    if missing:
        raise SystemExit(f"pip left out of {installed}: {', '.join(missing)}")

    where = "import tolmarex; print(tolmarex.Library(%s).path)"
    checks = []
    # 1. An explicit path, and 2. TOLMAREX_LIBRARY.
    checks.append(("an explicit path", run(python, where % repr(str(library)), cwd=outside),
                   str(library)))
    checks.append(("TOLMAREX_LIBRARY", run(python, where % "", {"TOLMAREX_LIBRARY": str(library)},
                                           cwd=outside), str(library)))
    # 3. Beside the package.
    beside = installed / library.name
    shutil.copy(library, beside)
    checks.append(("beside the package", run(python, where % "", cwd=outside), str(beside)))
    beside.unlink()
    # 4. A plain build tree of a source checkout, never a sanitizer build, even when its name
    #    comes first.
    checkout = work / "checkout"
    shutil.copytree(source / "bindings" / "python" / "tolmarex", checkout / "bindings" / "python" / "tolmarex")
    for tree, sanitize in (("asan", "address,undefined"), ("plain", "")):
        (checkout / "build" / tree).mkdir(parents=True)
        (checkout / "build" / tree / "CMakeCache.txt").write_text(
            f"TOLMAREX_SANITIZE:STRING={sanitize}\n", encoding="utf-8")
        shutil.copy(library, checkout / "build" / tree / library.name)
    plain = checkout / "build" / "plain" / library.name
    checks.append(("a plain build tree",
                   run(python, where % "", {"PYTHONPATH": str(checkout / "bindings" / "python")}, cwd=outside),
                   str(plain)))
    # 5. The system's loader, here through LD_LIBRARY_PATH and the unversioned name.
    system = work / "system"
    system.mkdir()
    shutil.copy(library, system / library.name)
    (system / "libtolmarex.so").symlink_to(library.name)
    found = run(python, "import tolmarex; print(tolmarex.Library().path.name)",
                {"LD_LIBRARY_PATH": str(system)}, cwd=outside)
    checks.append(("the system's loader", found, library.name))

    failures = [f"{rule}: found {got}, expected {want}" for rule, got, want in checks if got != want]
    # Nothing anywhere: the error names each place.
    message = run(python, "import tolmarex\ntry:\n    tolmarex.Library()\nexcept OSError as e:\n"
                          "    print(e)", cwd=outside)
    for place in ("beside the package", "the system's loader"):
        if place not in message:
            failures.append(f"the error does not name {place}: {message}")
    # python -m tolmarex prints the probe's table.
    table = subprocess.run([str(python), "-m", "tolmarex"], cwd=outside, capture_output=True,
                           text=True, env={**os.environ, "TOLMAREX_LIBRARY": str(library)})
    expected = subprocess.run([probe, "--library", str(library)], capture_output=True, text=True)
    if table.returncode != 0 or table.stdout != expected.stdout:
        failures.append("python -m tolmarex does not print the probe's table:\n" + table.stdout +
                        table.stderr)
    # The unit suite, on the installed package.
    suite = subprocess.run([str(python), "-m", "unittest", "discover", "-s",
                            str(source / "bindings" / "python" / "tests"), "-p", "test_*.py", "-v"],
                           cwd=outside, capture_output=True, text=True,
                           env={**os.environ, "TOLMAREX_TEST_LIBRARY": str(library)})
    if suite.returncode != 0:
        failures.append("the unit suite fails on the installed package:\n" + suite.stderr)
    numpy_ran = "skipped 'numpy is not installed'" not in suite.stderr

    if failures:
        raise SystemExit("\n".join(failures))
    print("venv install: pip installed tolmarex " + run(python, "import tolmarex; "
          "print(tolmarex.__version__)", cwd=outside) + "; found by " +
          ", ".join(rule for rule, _, _ in checks) + "; numpy " +
          ("tested" if numpy_ran else "not installed, its tests skipped"))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
