#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/release/check-release empties its WORK folder before it checks, so it takes only a WORK
that is new, empty or an earlier check's.  Given a folder that holds a user's files, a link or a
file, it refuses it with exit status 2 and leaves it, and everything beside it, as it was; given
too few arguments, it prints its usage.

    check_release_keeps_work.py SOURCE WORK
"""

import os
import shutil
import sys
from pathlib import Path

import scripts_under_test


def users_folder(work):
    folder = work / "notes"
    (folder / "drafts").mkdir(parents=True)
    (folder / "notes.txt").write_text("a user's notes\n")
    (folder / "drafts" / "plan.txt").write_text("a plan\n")
    return folder


def link_to_users_folder(work):
    link = work / "link"
    link.symlink_to(users_folder(work))
    return link


def users_file(work):
    path = work / "notes.txt"
    path.write_text("a user's notes\n")
    return path


def folder_of_hidden_files(work):
    folder = work / "hidden"
    folder.mkdir()
    (folder / ".config").write_text("settings\n")
    return folder


CASES = (  # what WORK is, how it is made
    ("a folder of a user's files", users_folder),
    ("a link to such a folder", link_to_users_folder),
    ("a file", users_file),
    ("a folder of hidden files only", folder_of_hidden_files),
)


def main(source, work):
    source, work = Path(source), Path(work)
    release = source / "scripts" / "release" / "check-release"
    failures = []
    for what, make in CASES:
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir(parents=True)
        (work / "release").mkdir()
        given = make(work)
        before = scripts_under_test.snapshot(work)
        status, out, err = scripts_under_test.run([release, work / "release", given], source)
        problems = scripts_under_test.changes(before, scripts_under_test.snapshot(work))
        if status != 2:
            problems.append(f"exit status {status}, not 2")
        if "left as it is" not in err:
            problems.append("it does not say that it leaves WORK as it is")
        if out:
            problems.append(f"it started checking: {out[-200:]!r}")
        failures += [f"WORK {what}: {problem}" for problem in problems]

    for arguments in ([], [work / "release"]):
        status, out, err = scripts_under_test.run([release, *arguments], source)
        if status != 2 or "usage:" not in err:
            failures.append(f"{len(arguments)} arguments: exit status {status}, stderr {err!r}")
    for line in failures:
        print(line)
    print("scripts/release/check-release keeps a WORK that is not its own: "
          + ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
