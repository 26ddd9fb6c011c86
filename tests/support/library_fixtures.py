# SPDX-License-Identifier: MIT
"""Library files that no loader may map, made from a built library or from nothing, for the tests
of every loader: the probe, the Python package and the MEX gateway.

    library_fixtures.py cut LIBRARY WHERE OUT     the first bytes of LIBRARY, up to a point WHERE
    library_fixtures.py header ABI OUT            an ELF header alone, of a 32-bit ABI
    library_fixtures.py pe32 LIBRARY OUT          a whole DLL that Windows refuses to load

A cut point lies inside the file's headers, its table of segments (an ELF file's program headers,
a PE file's section table) or the segment of its code (a PE file's section), read from the file
itself: the same table serves ELF and PE.  Exit status 0, or 2 for a wrong command line or a file
that is no 64-bit little-endian ELF or PE library.
"""

import argparse
import struct
import sys
from pathlib import Path

CUT_POINTS = ("headers", "segment-table", "segment")

# ELF class 1 with the machine of a 64-bit processor: that processor's 32-bit ABI.
HEADERS = {"x32": 62, "aarch64-ilp32": 183}


def _elf_cut(data, where):
    if where == "headers":
        return 40  # past e_machine, inside the 64-byte ELF header
    table, = struct.unpack_from("<Q", data, 0x20)
    entry_size, entries = struct.unpack_from("<HH", data, 0x36)
    if where == "segment-table":
        return table + entry_size * entries // 2
    for k in range(entries):
        kind, flags = struct.unpack_from("<II", data, table + k * entry_size)
        offset, = struct.unpack_from("<Q", data, table + k * entry_size + 8)
        length, = struct.unpack_from("<Q", data, table + k * entry_size + 32)
        if kind == 1 and flags & 1 and length > 0:  # PT_LOAD, PF_X
            return offset + length // 2
    raise ValueError("no loadable segment of code")


def _pe_cut(data, where):
    pe, = struct.unpack_from("<I", data, 0x3c)
    if where == "headers":
        return pe + 24 + 16  # past the machine, inside the optional header
    sections, = struct.unpack_from("<H", data, pe + 6)
    optional_header, = struct.unpack_from("<H", data, pe + 20)
    table = pe + 24 + optional_header
    if where == "segment-table":
        return table + 40 * sections // 2
    for k in range(sections):
        length, offset = struct.unpack_from("<II", data, table + 40 * k + 16)
        characteristics, = struct.unpack_from("<I", data, table + 40 * k + 36)
        if characteristics & 0x20000000 and length > 0:  # IMAGE_SCN_MEM_EXECUTE
            return offset + length // 2
    raise ValueError("no section of code")


def cut_point(data, where):
    """How many bytes of the library `data` a copy cut at `where` keeps."""
    if data[:4] == b"\x7fELF" and data[4:6] == b"\x02\x01":
        return _elf_cut(data, where)
    if data[:2] == b"MZ":
        return _pe_cut(data, where)
    raise ValueError("no 64-bit little-endian ELF or PE library")


def cut(library, where, out):
    data = Path(library).read_bytes()
    Path(out).write_bytes(data[:cut_point(data, where)])


def header(abi, out):
    """An ELF header of class 1 (32-bit), little-endian, a shared object of the machine of `abi`,
    and nothing else: what a loader reads to tell the ABI."""
    ident = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9)
    fields = struct.pack("<HHIIIIIHHHHHH", 3, HEADERS[abi], 1, 0, 0, 0, 0, 52, 32, 0, 40, 0, 0)
    Path(out).write_bytes(ident + fields)


def pe32(library, out):
    """The DLL `library` whole, but with its optional header marked as a 32-bit image's (PE32,
    0x10b) under its x64 machine: every byte is there, and Windows refuses it as a bad image
    (error 193), whose message has a place for the file's name."""
    data = bytearray(Path(library).read_bytes())
    if data[:2] != b"MZ":
        raise ValueError("no PE library")
    pe, = struct.unpack_from("<I", data, 0x3c)
    struct.pack_into("<H", data, pe + 24, 0x10b)
    Path(out).write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    cutting = commands.add_parser("cut", help="a copy of LIBRARY cut short at WHERE")
    cutting.add_argument("library")
    cutting.add_argument("where", choices=CUT_POINTS)
    cutting.add_argument("out")
    heading = commands.add_parser("header", help="an ELF header of a 32-bit ABI alone")
    heading.add_argument("abi", choices=sorted(HEADERS))
    heading.add_argument("out")
    marking = commands.add_parser("pe32", help="a whole DLL with the optional header of PE32")
    marking.add_argument("library")
    marking.add_argument("out")
    arguments = parser.parse_args()
    try:
        if arguments.command == "cut":
            cut(arguments.library, arguments.where, arguments.out)
        elif arguments.command == "header":
            header(arguments.abi, arguments.out)
        else:
            pe32(arguments.library, arguments.out)
    except (ValueError, struct.error) as error:
        print(f"library_fixtures.py: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
