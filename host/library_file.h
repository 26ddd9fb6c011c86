// SPDX-License-Identifier: MIT
// What a file is, read from its headers before it is loaded, so that a file the system cannot load
// is named for what it is: a library for another architecture or another system, a library cut
// short, which the system would map past its end, or no library at all.
#ifndef TOLMAREX_HOST_LIBRARY_FILE_H
#define TOLMAREX_HOST_LIBRARY_FILE_H

#include <string>

namespace tolmarex::host {

// Why the file at `path` cannot be a whole library of this system and processor, or "" if it can
// be (or cannot be read, which the system's own message then tells).
std::string library_file_problem(const std::string& path);

// The version of the library file at `path`, and where it was read: the version resource of a
// DLL, or the package note of an ELF file; never its name, which a copy may change.  "unknown",
// and why, when the file does not say.
std::string library_file_version(const std::string& path);

}  // namespace tolmarex::host

#endif
