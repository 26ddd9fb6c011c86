# SPDX-License-Identifier: MIT
"""Whether a library file holds every byte that its headers place in it.  A copy cut short still
loads far enough for the system to map its segments past the end of the file, and the first touch
of such a page ends the interpreter (SIGBUS): ctypes must never be handed one."""

import os
import struct


def cut_short(path):
    """Why the library file at `path` is cut short, or None if it is whole, is no 64-bit
    little-endian ELF or PE file (the system's loader tells those), or cannot be read (the loader
    tells that too).  Only the headers and the table of segments or sections are read, each read
    within the file's size."""
    try:
        with open(path, "rb") as file:
            size = os.fstat(file.fileno()).st_size

            def read(offset, length):
                """The `length` bytes at `offset`, or None past the end of the file."""
                if offset + length > size:
                    return None
                file.seek(offset)
                data = file.read(length)
                return data if len(data) == length else None

            head = read(0, min(size, 64)) or b""
            if head[:4] == b"\x7fELF":
                return _elf(size, head, read)
            if head[:2] == b"MZ":
                return _pe(size, head, read)
    except OSError:
        pass
    return None


def _short(size, what_needs, need):
    return f"cut short: {size} bytes, where its {what_needs} {need}"


def _elf(size, head, read):
    header, entry = 64, 56  # sizeof Elf64_Ehdr, Elf64_Phdr
    if size < header:
        return _short(size, "ELF header needs", header)
    if head[4:6] != b"\x02\x01":
        return None  # not a 64-bit little-endian file: the loader refuses it whole
    table, = struct.unpack_from("<Q", head, 0x20)
    entry_size, entries = struct.unpack_from("<HH", head, 0x36)
    if entries == 0 or entry_size < entry:
        return None  # no file the loader maps, and it says so itself
    table_end = table + entry_size * entries
    if table_end > size:
        return _short(size, "program headers need", table_end)
    data = read(table, entry_size * entries)
    if data is None:
        return _short(size, "program headers need", table_end)
    reach = 0
    for k in range(entries):
        kind, = struct.unpack_from("<I", data, k * entry_size)
        offset, = struct.unpack_from("<Q", data, k * entry_size + 8)
        length, = struct.unpack_from("<Q", data, k * entry_size + 32)
        if kind != 0 and length > 0:  # type 0, PT_NULL, is an unused entry
            reach = max(reach, offset + length)
    return _short(size, "segments need", reach) if reach > size else None


def _pe(size, head, read):
    dos_header, pe_header, section = 64, 24, 40  # the PE header with its "PE\0\0"
    if size < dos_header:
        return _short(size, "headers need", dos_header)
    pe, = struct.unpack_from("<I", head, 0x3c)
    fields = read(pe, pe_header)
    if fields is None:
        return _short(size, "headers need", pe + pe_header)
    if fields[:4] != b"PE\0\0":
        return None
    sections, = struct.unpack_from("<H", fields, 6)
    optional_header, = struct.unpack_from("<H", fields, 20)
    table = pe + pe_header + optional_header
    if table > size:
        return _short(size, "headers need", table)
    data = read(table, section * sections)
    if data is None:
        return _short(size, "section table needs", table + section * sections)
    reach = 0
    for k in range(sections):
        length, offset = struct.unpack_from("<II", data, section * k + 16)
        if length > 0:
            reach = max(reach, offset + length)
    return _short(size, "sections need", reach) if reach > size else None
