# SPDX-License-Identifier: MIT
"""The table of argument cases, bindings/argument_cases.txt, read for the Python tests.

    python3 tests/argument_cases.py --check [TABLE]

checks the table itself: every row well formed, and a reason given wherever one host accepts a
case that another refuses.  Exit status 0 if it holds, 1 if not, 2 for a wrong command line.
"""

import sys
from pathlib import Path

TABLE = Path(__file__).resolve().parents[1] / "bindings" / "argument_cases.txt"
# The hosts are the table's verdict columns, named in its heading line ("# ARGUMENT VALUE python
# ... WHY"), so that a new binding is a new column there and nothing else here.
HEADING = "# ARGUMENT"
ARGUMENTS = ("temperature", "fractions", "concentrations", "block", "points")
VERDICTS = ("ok", "kind", "value", "-")
KINDS = ("text", "bool", "int", "single", "complex", "set")


def hosts(path):
    """The hosts of the table, in the order of its verdict columns."""
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split()
        if line.startswith(HEADING) and fields[2:3] == ["VALUE"] and fields[-1] == "WHY":
            return tuple(fields[3:-1])
    raise ValueError(f"{path}: no heading line '{HEADING} VALUE HOST... WHY'")



class Case:
    """One row: the argument, the value as written, each host's verdict and the reason."""

    def __init__(self, line_number, argument, value, verdicts, why):
        self.line_number = line_number
        self.argument = argument
        self.value = value
        self.verdicts = verdicts  # host: verdict
        self.why = why

    def __repr__(self):
        return f"{self.argument} {self.value} (line {self.line_number})"

    @property
    def kind(self):
        """The kind before ':' (text, bool, ...), 'null', or None for plain numbers."""
        if self.value == "null":
            return "null"
        head, separator, _ = self.value.partition(":")
        return head if separator else None

    @property
    def body(self):
        return self.value.partition(":")[2] if self.kind not in (None, "null") else self.value


def number(text):
    """One number as the table writes it: nan, inf and -inf included."""
    return float(text)  # float() reads nan, inf, -inf, -0 and every decimal form


def empty_rows(text):
    """The row length of an empty 2-D array as the table writes it: 4 for '[0x4]'; None for any
    other value."""
    if text.startswith("[0x") and text.endswith("]") and text[3:-1].isdigit():
        return int(text[3:-1])
    return None


def rows(text):
    """The numbers of a plain value as rows: '1,2;3,4' is [[1.0, 2.0], [3.0, 4.0]]; '[]' and
    '[0x4]' are []."""
    if text == "[]" or empty_rows(text) is not None:
        return []
    return [[number(v) for v in row.split(",")] for row in text.split(";")]


def split_points(text):
    """The temperatures and the fractions of a points value: '300,450|[0x4]' is ('300,450',
    '[0x4]')."""
    temperatures, separator, fractions = text.partition("|")
    if not separator or "|" in fractions:
        raise ValueError(f"{text!r} is not TEMPERATURES|FRACTIONS")
    return temperatures, fractions


def count(text, single_rows):
    """How many points a plain value gives: None for a single one (a number, or one row where
    `single_rows`), else the length of the vector or the number of rows."""
    if text == "[]" or empty_rows(text) is not None:
        return 0
    values = rows(text)
    if ";" in text:
        return len(values)
    if "," not in text or single_rows:
        return None
    return len(values[0])


def results(case):
    """How many results an accepted case gives, as the shape rules pair its points: None for a
    single result."""
    if case.argument == "points":
        temperatures, fractions = (count(v, single_rows=(k == 1))
                                   for k, v in enumerate(split_points(case.body)))
        if temperatures is None or fractions is None:
            return fractions if temperatures is None else temperatures
        return 0 if 0 in (temperatures, fractions) else max(temperatures, fractions)
    if case.argument == "block":
        return None
    return count(case.body, single_rows=case.argument != "temperature")


def plain(text):
    """A plain value as Python writes it: a float, a list, a list of rows, or []."""
    if text == "[]":
        return []
    values = rows(text)
    if ";" in text:
        return values
    return values[0] if "," in text else values[0][0]


def read(path=TABLE):
    """Every case of the table, or ValueError naming the first malformed line."""
    cases = []
    names = hosts(path)
    columns = 2 + len(names)
    for line_number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split(None, columns)
        if len(fields) < columns:
            raise ValueError(f"{path}:{line_number}: needs ARGUMENT VALUE and a verdict for each "
                             f"of {', '.join(names)}")
        argument, value, verdicts = fields[0], fields[1], fields[2:columns]
        if argument not in ARGUMENTS:
            raise ValueError(f"{path}:{line_number}: unknown argument {argument!r}")
        if any(v not in VERDICTS for v in verdicts):
            raise ValueError(f"{path}:{line_number}: a verdict is one of {', '.join(VERDICTS)}")
        case = Case(line_number, argument, value, dict(zip(names, verdicts)),
                    fields[columns] if len(fields) > columns else "")
        if case.kind not in (None, "null") + KINDS:
            raise ValueError(f"{path}:{line_number}: unknown kind {case.kind!r}")
        if case.kind is None:
            try:
                for part in split_points(value) if argument == "points" else (value,):
                    rows(part)
            except ValueError:
                raise ValueError(f"{path}:{line_number}: {value!r} is not numbers") from None
        cases.append(case)
    return cases


def disagreements(cases):
    """The cases that one host accepts and another refuses, with no reason given."""
    found = []
    for case in cases:
        said = {v for v in case.verdicts.values() if v != "-"}
        if "ok" in said and len(said) > 1 and not case.why:
            found.append(case)
    return found


def main(arguments):
    if not arguments or arguments[0] != "--check" or len(arguments) > 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = Path(arguments[1]) if len(arguments) > 1 else TABLE
    try:
        cases = read(path)
    except (OSError, ValueError) as error:
        print(f"argument_cases: {error}", file=sys.stderr)
        return 1
    silent = disagreements(cases)
    for case in silent:
        print(f"argument_cases: {case}: {case.verdicts} differ with no reason", file=sys.stderr)
    seen = set()
    for case in cases:
        if (case.argument, case.value) in seen:
            print(f"argument_cases: {case} is given twice", file=sys.stderr)
            silent.append(case)
        seen.add((case.argument, case.value))
    print(f"argument_cases: {len(cases)} cases, {len(silent)} faults")
    return 1 if silent else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
