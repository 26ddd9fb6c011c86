// SPDX-License-Identifier: MIT
// Whether a library file holds every byte that its headers place in it.  A copy cut short still
// maps: the system maps its segments past the end of the file, and the first touch of such a page
// kills the process with SIGBUS, so the file is measured before anything maps it.
#ifndef TOLMAREX_HOST_LIBRARY_EXTENT_H
#define TOLMAREX_HOST_LIBRARY_EXTENT_H

#include <string>

#include "file_image.h"

namespace tolmarex::host {

// For a 64-bit little-endian ELF file: "cut short: ..." with the file's size and what its ELF
// header, program headers or segments need, or "" if all of them lie within the file.
std::string elf_cut_short(const Image& file);

// For a PE file: the same of its DOS, PE and optional headers, its section table and the raw data
// of its sections.
std::string pe_cut_short(const Image& file);

}  // namespace tolmarex::host

#endif
