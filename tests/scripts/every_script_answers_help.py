#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every script of the project answers --help and -h with its usage on standard output and exit
status 0, and an unknown option with its usage on standard error and exit status 2, and changes
nothing in the tree either way.  The scripts are found here, not listed: every executable file
under scripts/, .ci/ and reference/, and every Python file there that runs as a program, so a
new script that does not answer fails this test.  They run from a copy of those folders, with
apt-get, dpkg and sudo replaced by stubs that leave a file behind, so that a script that starts
its real work instead installs nothing.

    every_script_answers_help.py SOURCE WORK
"""

import os
import sys
from pathlib import Path

import scripts_under_test

FOLDERS = ("scripts", ".ci", "reference")
STUBS = ("apt-get", "dpkg", "sudo")
ASKS = (  # arguments, exit status, the stream that must hold the usage
    (["--help"], 0, "stdout"),
    (["-h"], 0, "stdout"),
    (["--no-such-option"], 2, "stderr"),
)


def scripts(source):
    """Each script as (its path under the tree, whether it runs as a program itself)."""
    found = []
    for folder in FOLDERS:
        for path in sorted((source / folder).rglob("*")):
            if not path.is_file() or "__pycache__" in path.parts:
                continue
            executable = os.access(path, os.X_OK)
            program = path.suffix == ".py" and 'if __name__ == "__main__":' in path.read_text()
            if executable or program:
                found.append((path.relative_to(source), executable))
    return found


def main(source, work):
    source, work = Path(source), Path(work)
    tree = scripts_under_test.copy(source, work, FOLDERS)
    stubs = work / "stubs"
    stubs.mkdir()
    for name in STUBS:
        stub = stubs / name
        stub.write_text(f'#!/bin/sh\necho "$0 $*" >>"{tree}/{name}-was-run"\nexit 100\n')
        stub.chmod(0o755)
    env = dict(os.environ, PATH=f"{stubs}{os.pathsep}{os.environ.get('PATH', '')}")

    found = scripts(source)
    failures = []
    for script, executable in found:
        command = [tree / script] if executable else [sys.executable, tree / script]
        for arguments, expected, stream in ASKS:
            asked = f"{script} {' '.join(arguments)}"
            before = scripts_under_test.snapshot(tree)
            status, out, err = scripts_under_test.run(command + arguments, tree, env)
            after = scripts_under_test.snapshot(tree)
            problems = scripts_under_test.changes(before, after)
            if status is None:
                problems.append("still running after 30 s: it started its work")
            elif status != expected:
                problems.append(f"exit status {status}, not {expected}")
            if status is not None and "usage:" not in {"stdout": out, "stderr": err}[stream]:
                problems.append(f"no 'usage:' on {stream}")
            if problems:
                failures += [f"{asked}: {problem}" for problem in problems]
                failures.append(f"  its stdout: {out[-400:]!r}\n  its stderr: {err[-400:]!r}")
    for line in failures:
        print(line)
    print(f"{len(found)} scripts asked for their usage, and given an unknown option: "
          + ("ok" if not failures else "FAILED"))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
