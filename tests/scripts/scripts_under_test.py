# SPDX-License-Identifier: MIT
"""What the tests of the project's scripts share.  Each test runs the scripts from a copy of the
folders they live in, so that a script that starts its real work instead of what is asked of it
harms nothing; a snapshot of a folder before and after a run tells what the run changed; and a
run ends, with every process it started, when its time is up."""

import os
import shutil
import signal
import subprocess
from pathlib import Path


def copy(source, work, names):
    """A new copy of the named folders and files of SOURCE, in WORK/tree; the copy's path."""
    tree = Path(work) / "tree"
    shutil.rmtree(work, ignore_errors=True)
    tree.mkdir(parents=True)
    for name in names:
        path = Path(source) / name
        if path.is_dir():
            shutil.copytree(path, tree / name, symlinks=True,
                            ignore=shutil.ignore_patterns("__pycache__"))
        else:
            shutil.copy2(path, tree / name)
    return tree


def snapshot(root):
    """Every file and folder under root, each with its mode, size and time of last change."""
    found = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            found[os.path.relpath(path, root)] = (status.st_mode, status.st_size,
                                                  status.st_mtime_ns)
    return found


def changes(before, after):
    """What differs between two snapshots of a folder, one line per path."""
    return ([f"made {path}" for path in sorted(after.keys() - before.keys())] +
            [f"removed {path}" for path in sorted(before.keys() - after.keys())] +
            [f"changed {path}" for path in sorted(before.keys() & after.keys())
             if before[path] != after[path]])


def run(command, cwd, env=None, timeout=30):
    """(exit status, stdout, stderr) of command, run in a session of its own.  The status is None
    if it did not end within timeout seconds; every process of the session is ended either way."""
    process = subprocess.Popen([str(part) for part in command], cwd=cwd, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout)
        status = process.returncode
    except subprocess.TimeoutExpired:
        status = None
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if status is None:
        out, err = process.communicate()
    return status, out, err
