#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs tolmarex-probe on every case of bindings/argument_cases.txt that its column gives.

    argument_cases.py [--emulator=A|B] PROBE

A temperature case is `--csv --t VALUE`, a fractions case `--csv --t 650 --x VALUE`, each value
as the table writes it.  An accepted case must exit 0 with a row of CSV, a refused one exit 2 with
one message; any other ending is a failure.  Exit status 0 if every case holds.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import argument_cases  # noqa: E402

OPTION = {"temperature": ["--t"], "fractions": ["--t", "650", "--x"]}


def command_line(case):
    """The probe's arguments for a case: its value as text, with the kind's prefix dropped."""
    text = "" if case.body == "[]" else case.body
    options = OPTION[case.argument]
    return ["--csv"] + options[:-1] + [f"{options[-1]}={text}"]


def main(arguments):
    emulator = []
    if arguments and arguments[0].startswith("--emulator="):
        emulator = [p for p in arguments.pop(0).split("=", 1)[1].split("|") if p]
    if len(arguments) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failures = checked = 0
    for case in argument_cases.read():
        verdict = case.verdicts["probe"]
        if verdict == "-":
            continue
        checked += 1
        done = subprocess.run(emulator + [arguments[0]] + command_line(case),
                              capture_output=True, text=True, timeout=120)
        accepted = verdict == "ok"
        rows = done.stdout.replace("\r\n", "\n").splitlines()
        message = done.stderr.strip().splitlines()
        if accepted and (done.returncode != 0 or len(rows) != 2):
            print(f"{case}: exit {done.returncode}, expected 0 and one row\n{done.stderr}")
            failures += 1
        elif not accepted and (done.returncode != 2 or not message or done.stdout):
            print(f"{case}: exit {done.returncode}, expected 2 and a message\n{done.stderr}")
            failures += 1
    print(f"probe: {checked} argument cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
