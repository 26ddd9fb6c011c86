// SPDX-License-Identifier: MIT
// What a file is, read from its first bytes, so that a failed load can say so: a library for
// another architecture or another system, or no library at all.
#ifndef TOLMAREX_HOST_LIBRARY_FILE_H
#define TOLMAREX_HOST_LIBRARY_FILE_H

#include <string>

namespace tolmarex::host {

// Why the file at `path` cannot be a library of this system and processor, or "" if it can be
// (or cannot be read, which the system's own message then tells).
std::string library_file_problem(const std::string& path);

// The version of the library file at `path`, and where it was read: the version resource of a
// DLL, or the package note of an ELF file; never its name, which a copy may change.  "unknown",
// and why, when the file does not say.
std::string library_file_version(const std::string& path);

}  // namespace tolmarex::host

#endif
