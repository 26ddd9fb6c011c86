"""The ctypes package against the reference results of reference/reference_values.py."""

import importlib.util
import math
import os
import re
import struct
import unittest
from pathlib import Path

import tolmarex

ROOT = Path(__file__).resolve().parents[2]
_spec = importlib.util.spec_from_file_location("reference", ROOT / "reference" / "reference_values.py")
reference = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(reference)


def bits(v):
    return struct.unpack("<Q", struct.pack("<d", v))[0]


def ulps_apart(a, b):
    return abs((bits(a) & ~(1 << 63)) - (bits(b) & ~(1 << 63)))


def library():
    path = os.environ.get("TOLMAREX_TEST_LIBRARY")
    return tolmarex.Library(path) if path else tolmarex.Library()


class Version(unittest.TestCase):
    def test_is_the_headers(self):
        header = (ROOT / "include" / "tolmarex.h").read_text(encoding="utf-8")
        parts = [re.search(rf"#define TOLMAREX_VERSION_{part} (\d+)", header).group(1)
                 for part in ("MAJOR", "MINOR", "PATCH")]
        self.assertEqual(tolmarex.__version__, ".".join(parts))


class Results(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = library()

    def cases(self):
        # The package passes as many fractions as it is given, so a case with NC of 1 to 4 is
        # its first NC fractions.
        return [(name, t, x[:nc]) for name, t, nc, x in reference.PROPERTY_CASES if 1 <= nc <= 4]

    def test_properties_give_the_reference_bits(self):
        for name, t, x in self.cases():
            with self.subTest(name):
                self.assertEqual(bits(self.lib.mean_molar_mass(x)),
                                 bits(reference.molar_mass(len(x), x)))
                self.assertEqual(bits(self.lib.heat_capacity(t, x)),
                                 bits(reference.heat_capacity(t, len(x), x)))
                self.assertEqual(bits(self.lib.enthalpy(t, x)),
                                 bits(reference.enthalpy(t, len(x), x)))
                self.assertLessEqual(ulps_apart(self.lib.viscosity(t, x),
                                                reference.viscosity(t, len(x), x)), 2)

    def test_a_sequence_of_temperatures_gives_a_list(self):
        x = [0.25, 0.05, 0.6, 0.1]
        temperatures = [300.0, 450.0, 800.0]
        self.assertEqual(self.lib.enthalpy(temperatures, x),
                         [self.lib.enthalpy(t, x) for t in temperatures])
        self.assertEqual(self.lib.viscosity((t for t in temperatures), x),
                         [self.lib.viscosity(t, x) for t in temperatures])
        self.assertEqual(self.lib.heat_capacity([], x), [])

    def test_reaction_gives_the_rate_and_source_terms(self):
        for name, c in reference.REACTION_CASES:
            with self.subTest(name):
                rate, source = self.lib.reaction(list(c))
                r = reference.rate(c)
                self.assertEqual(bits(rate), bits(r))
                self.assertEqual([bits(s) for s in source], [bits(nu * r) for nu in reference.NU])

    def test_constant_block(self):
        self.assertEqual(self.lib.constant_block(5), [318.8] * 5)
        self.assertEqual(self.lib.constant_block(0), [])


class BadArguments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = library()

    def test_raise_value_error(self):
        x = [0.25, 0.05, 0.6, 0.1]
        calls = {
            "five fractions": lambda: self.lib.mean_molar_mass([0.2] * 5),
            "no fractions": lambda: self.lib.mean_molar_mass([]),
            "a fraction that is text": lambda: self.lib.mean_molar_mass(["0.5", 0.5]),
            "a negative fraction": lambda: self.lib.heat_capacity(300.0, [0.5, -0.5]),
            "fractions that are not a sequence": lambda: self.lib.viscosity(300.0, 0.5),
            "a NaN temperature": lambda: self.lib.enthalpy(math.nan, x),
            "a zero temperature": lambda: self.lib.viscosity(0.0, x),
            "a negative temperature in a list": lambda: self.lib.viscosity([300.0, -5.0], x),
            "a temperature that is text": lambda: self.lib.heat_capacity("300", x),
            "a boolean temperature": lambda: self.lib.heat_capacity(True, x),
            "two concentrations": lambda: self.lib.reaction([1.0, 0.0]),
            "an infinite concentration": lambda: self.lib.reaction([math.inf, 0.0, 0.0]),
            "a negative block size": lambda: self.lib.constant_block(-1),
            "a fractional block size": lambda: self.lib.constant_block(2.5),
        }
        for name, call in calls.items():
            with self.subTest(name):
                self.assertRaises(ValueError, call)


class Loading(unittest.TestCase):
    def test_a_missing_file_raises_os_error(self):
        with self.assertRaises(OSError):
            tolmarex.Library(ROOT / "no-such-library-file.so")

    def test_without_a_path_it_finds_the_library_of_a_build(self):
        if not any(p.is_file() for p in tolmarex._default_paths()):
            self.skipTest("no library beside the package or in a build tree")
        self.assertEqual(tolmarex.Library().mean_molar_mass([0.0, 0.0, 1.0, 0.0]), 2.016)

    def test_a_file_without_the_exports_raises_os_error(self):
        other = os.environ.get("TOLMAREX_TEST_OTHER_LIBRARY")
        if not other:
            self.skipTest("no other library given")
        with self.assertRaisesRegex(OSError, "does not export KR47ZD_PUGCTC"):
            tolmarex.Library(other)


if __name__ == "__main__":
    unittest.main()
