// SPDX-License-Identifier: MIT
// The library's name and version inside the ELF file itself, as a package note (the .note.package
// convention of systemd and elfutils: owner "FDO", type 0xcafe1a7e, a JSON object): readelf -n
// shows it, and tolmarex-probe --check reads it, whatever the file is named.  Its type,
// "generic", is true of every artefact that ships the file: the Debian packages, the archives
// and the Python package alike.  It adds no symbol and no writable byte.
#ifndef TOLMAREX_INTERFACE_PACKAGE_NOTE_H
#define TOLMAREX_INTERFACE_PACKAGE_NOTE_H

#include "../include/tolmarex.h"

#if defined(__ELF__)
__asm__(
    ".pushsection .note.package,\"a\",%note\n"
    ".balign 4\n"
    ".long 4\n"           // the owner's size, "FDO" and its null
    ".long 2f - 1f\n"     // the JSON's size, its null included
    ".long 0xcafe1a7e\n"  // NT_FDO_PACKAGING_METADATA
    ".asciz \"FDO\"\n"
    "1: .asciz "
    "\"{\\\"type\\\":\\\"generic\\\",\\\"name\\\":\\\"tolmarex\\\",\\\"version\\\":"
    "\\\"" TOLMAREX_VERSION
    "\\\"}\"\n"
    "2: .balign 4\n"
    ".popsection\n");
#endif

#endif
