#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the resource section of a PE file read-only, and writes the file's checksum anew.

GNU ld marks .rsrc writable whatever its input says.  Nothing writes the resources: Windows reads
them through its resource functions.  So after the link the section's IMAGE_SCN_MEM_WRITE flag is
cleared, as Microsoft's linker leaves it, and the optional header's checksum is computed again.

    pe_read_only_resources.py FILE
"""

import struct
import sys

IMAGE_SCN_MEM_WRITE = 0x80000000


def checksum(data, field):
    """The PE checksum: 16-bit words summed with end-around carry, the checksum field left out,
    plus the file's length."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for offset in range(0, len(padded), 2):
        if field <= offset < field + 4:
            continue
        total += padded[offset] | padded[offset + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    return ((total & 0xFFFF) + (total >> 16) + len(data)) & 0xFFFFFFFF


def main(path):
    data = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path} is not a PE file")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    found = False
    for k in range(sections):
        header = table + 40 * k
        if data[header:header + 8].rstrip(b"\0") == b".rsrc":
            flags = struct.unpack_from("<I", data, header + 36)[0]
            struct.pack_into("<I", data, header + 36, flags & ~IMAGE_SCN_MEM_WRITE)
            found = True
    if not found:
        sys.exit(f"{path} has no .rsrc section")
    field = pe + 24 + 64  # CheckSum, at the same offset in PE32 and PE32+
    struct.pack_into("<I", data, field, checksum(bytes(data), field))
    open(path, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
