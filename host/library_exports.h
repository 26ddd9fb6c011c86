// SPDX-License-Identifier: MIT
// The names a library file exports, read from the file itself as a linker would: the defined
// global symbols of an ELF file's dynamic symbol table, or the named entries of a PE file's export
// directory.
#ifndef TOLMAREX_HOST_LIBRARY_EXPORTS_H
#define TOLMAREX_HOST_LIBRARY_EXPORTS_H

#include <optional>
#include <string>
#include <vector>

namespace tolmarex::host {

// Every name the file at `path` (UTF-8) exports, once each, in the file's order (an ELF symbol of
// several versions is one name); nothing if the file cannot
// be read or is neither a 64-bit ELF nor a 64-bit PE file.  ELF's own _init and _fini, which a
// host never looks up, are left out.
std::optional<std::vector<std::string>> exported_names(const std::string& path);

}  // namespace tolmarex::host

#endif
