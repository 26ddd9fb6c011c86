#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/model/write_model_numbers.py follows a change of the reference's constants everywhere
the tree states them: after a change, its --check fails and names every file that states a number
computed from the old constant, the examples' and consumers' expected bits among them, and after
its --write the --check passes and the old number is gone.  A file that no longer says what writes
its numbers, or a region that has lost its end, is refused, and nothing is written.  Each case runs
in a copy of the tree.

    model_numbers_follow_the_reference.py SOURCE WORK
"""

import sys
from pathlib import Path

import scripts_under_test

COPIED = ("scripts", "reference", "include", "docs", "examples", "bindings", "tests/probe",
          "tests/consumers", "README.md")
WRITER = Path("scripts/model/write_model_numbers.py")
FORTRAN = "examples/fortran/host.f90"

# A constant changed in the reference: the line as it is, the line as changed, the files that must
# then be named stale, and a text that must be gone from them after --write.
CHANGES = (
    ("VISB of methylcyclohexane", "VISB = (528.41,", "VISB = (540.0,",
     {FORTRAN: "z'3F456F6C11FF12B6'", "include/tolmarex.h": "528.41",
      "docs/model.md": "528.41", "docs/abi.md": "2.5518905040885363e-05",
      "bindings/python/tolmarex/__init__.py": "2.5518905040885363e-05",
      "examples/c/expected_output.txt": "2.551891e-05",
      "tests/probe/expected_default_table.txt": "1.942220e-04"}),
    ("CPA of toluene", "CPA = (-61.919, -24.355,", "CPA = (-61.919, -24.0,",
     {FORTRAN: None, "tests/consumers/msvc/consumer.c": "0x1.a3b41ffa12cd9p-4",
      "include/tolmarex.h": "-24.355", "docs/model.md": "−24.355",
      "tests/probe/expected_default_table.txt": "0.0595160"}),
    ("MW of hydrogen", "MW = (98.189, 92.141, 2.016,", "MW = (98.189, 92.141, 2.0159,",
     {"tests/consumers/consumer.c": "2.016", "tests/consumers/install_and_consume.cmake": "2.016",
      "bindings/matlab/tests/run.cmake": "2.016",
      "bindings/matlab/tests/stand_in/mex_host.c": "2.016", "README.md": "33.1652"}),
)

# A file broken so that the writer must refuse it: the file, the text removed from it.
BROKEN = (
    ("docs/abi.md", "scripts/model/write_model_numbers.py"),
    (FORTRAN, "! end of what scripts/model/write_model_numbers.py writes"),
)


def writer(tree, mode):
    return scripts_under_test.run([sys.executable, tree / WRITER, mode], tree)


def replace_in(path, old, new):
    text = path.read_text(encoding="utf-8")
    if old not in text:
        raise SystemExit(f"{path} does not hold {old!r}: this test is out of date")
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


def check_change(tree, name, old, new, stale):
    problems = []
    replace_in(tree / "reference" / "reference_values.py", old, new)
    status, _, err = writer(tree, "--check")
    if status != 1:
        problems.append(f"--check after a change of {name}: exit status {status}, not 1")
    problems += [f"--check after a change of {name} does not name {path}"
                 for path, expected in stale.items() if expected is not None and path not in err]
    problems += [f"--check after a change of {name} names {path}, which does not change"
                 for path, expected in stale.items() if expected is None and path in err]
    status, _, err = writer(tree, "--write")
    if status != 0:
        problems.append(f"--write after a change of {name}: exit status {status}: {err[-300:]}")
    status, _, err = writer(tree, "--check")
    if status != 0:
        problems.append(f"--check after --write still fails: {err[-300:]}")
    problems += [f"{path} still holds {gone} after --write" for path, gone in stale.items()
                 if gone is not None and gone in (tree / path).read_text(encoding="utf-8")]
    return problems


def check_refusal(tree, path, removed):
    replace_in(tree / path, removed, "")
    replace_in(tree / "reference" / "reference_values.py", "KB = 16000.0", "KB = 16001.0")
    before = scripts_under_test.snapshot(tree)
    problems = []
    for mode in ("--check", "--write"):
        status, _, err = writer(tree, mode)
        if status != 1 or path not in err:
            problems.append(f"{mode} with {removed!r} gone from {path}: exit status {status}, "
                            f"not 1 naming it: {err[-300:]!r}")
    changed = [line for line in scripts_under_test.changes(before, scripts_under_test.snapshot(tree))
               if "__pycache__" not in line]
    if changed:
        problems.append(f"--write with {removed!r} gone from {path} wrote: {', '.join(changed)}")
    return problems


def main(source, work):
    source, work = Path(source), Path(work)
    problems = []
    for name, old, new, stale in CHANGES:
        tree = scripts_under_test.copy(source, work / "change", COPIED)
        problems += check_change(tree, name, old, new, stale)
    for path, removed in BROKEN:
        tree = scripts_under_test.copy(source, work / "broken", COPIED)
        problems += check_refusal(tree, path, removed)
    for problem in problems:
        print(problem)
    print(f"the model's numbers follow {len(CHANGES)} changes of the reference, and "
          f"{len(BROKEN)} broken files are refused: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
