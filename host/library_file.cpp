// SPDX-License-Identifier: MIT
#include "library_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_image.h"
#include "library_extent.h"
#include "machine.h"

#if defined(_WIN32)
#include <windows.h>

#include "utf8.h"
#else
#include <sys/stat.h>
#endif

namespace tolmarex::host {

namespace {

#if !defined(_WIN32)
// The processor of an ELF file's machine number; ELF class 1 of a 64-bit processor is its 32-bit
// ABI (x32, aarch64 ILP32), which a 64-bit process cannot load either.
const char* elf_processor(std::uint64_t elf_class, std::uint64_t machine) {
  switch (machine) {
    case 3:
      return "32-bit x86";
    case 40:
      return "32-bit Arm";
    case 62:
      return elf_class == 1 ? "x32" : "x86-64";
    case 183:
      return elf_class == 1 ? "aarch64 ILP32" : "aarch64";
    case 243:
      return "RISC-V";
    default:
      return "another processor";
  }
}

#else
const char* pe_machine(std::uint64_t machine) {
  switch (machine) {
    case 0x14c:
      return "32-bit x86";
    case 0x8664:
      return "x64";
    case 0xaa64:
      return "Arm64";
    default:
      return "another processor";
  }
}
#endif

#if !defined(_WIN32)
// The JSON text of a 64-bit ELF file's package note (owner "FDO", type 0xcafe1a7e), in any of its
// note sections.
std::optional<std::string> package_note(const Image& file) {
  if (!file.starts_with("\x7f"
                        "ELF\x02\x01",
                        6)) {
    return std::nullopt;
  }
  const auto table = file.number(0x28, 8);
  const auto entry_size = file.number(0x3a, 2);
  const auto sections = file.number(0x3c, 2);
  if (!table || !entry_size || !sections || *entry_size < 64) return std::nullopt;
  constexpr std::uint64_t kNotes = 7;  // SHT_NOTE
  for (std::uint64_t k = 0; k < *sections; ++k) {
    const std::uint64_t header = *table + k * *entry_size;
    if (file.number(header + 4, 4) != kNotes) continue;
    const auto offset = file.number(header + 24, 8);
    const auto size = file.number(header + 32, 8);
    if (!offset || !size) return std::nullopt;
    auto padded = [](std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; };
    for (std::uint64_t at = *offset; at + 12 <= *offset + *size;) {
      const auto name_size = file.number(at, 4);
      const auto data_size = file.number(at + 4, 4);
      const auto type = file.number(at + 8, 4);
      if (!name_size || !data_size || !type) return std::nullopt;
      const std::uint64_t name = at + 12;
      const std::uint64_t data = name + padded(*name_size);
      if (*type == 0xcafe1a7eu && *name_size == 4 && file.text(name) == std::string("FDO")) {
        auto json = file.text(data);
        if (json && json->size() < *data_size) return json;
      }
      at = data + padded(*data_size);
    }
  }
  return std::nullopt;
}

// The string value of `key` in a flat JSON object such as {"name":"tolmarex","version":"1.0.0"}.
std::optional<std::string> json_text(const std::string& json, const std::string& key) {
  const std::string quoted = "\"" + key + "\"";
  std::size_t at = json.find(quoted);
  if (at == std::string::npos) return std::nullopt;
  at = json.find_first_not_of(" \t\r\n", at + quoted.size());
  if (at == std::string::npos || json[at] != ':') return std::nullopt;
  at = json.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string::npos || json[at] != '"') return std::nullopt;
  const std::size_t end = json.find('"', at + 1);
  if (end == std::string::npos) return std::nullopt;
  const std::string value = json.substr(at + 1, end - at - 1);
  if (value.find('\\') != std::string::npos) return std::nullopt;  // no escapes in a version
  return value;
}
#endif

}  // namespace

std::string library_file_problem(const std::string& path) {
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesW(utf16_of(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return "a directory, not a library file";
  }
#else
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return "a directory, not a library file";
  }
#endif
  // What the file is comes first, read from the fields that name it; a file too short to hold
  // them is cut short, as is one whose segments lie past its end.
  const Image file(path);
  if (!file.ok()) return std::string();
  const bool elf = file.starts_with("\177ELF", 4);
  const bool pe = file.starts_with("MZ", 2);
  if (!elf && !pe) return "not a library file";
#if defined(_WIN32)
  if (elf) return "a Linux (ELF) library, not a Windows DLL";
  const std::optional<std::uint64_t> header = file.number(0x3c, 4);
  const std::optional<std::string> signature = header ? file.bytes(*header, 4) : std::nullopt;
  const std::optional<std::uint64_t> machine = header ? file.number(*header + 4, 2) : std::nullopt;
  if (!signature || !machine) return pe_cut_short(file);
  if (*signature != std::string("PE\0\0", 4)) return "not a library file";
  if (*machine != kLibraryMachine) {
    return std::string("a DLL for ") + pe_machine(*machine) + ", not for " + kMachineName;
  }
  return pe_cut_short(file);
#else
  if (pe) return "a Windows DLL, not a library for this system";
  const std::optional<std::uint64_t> elf_class = file.number(4, 1);
  const std::optional<std::uint64_t> machine = file.number(18, 2);
  if (!elf_class || !machine) return elf_cut_short(file);
  if (*machine != kLibraryMachine || *elf_class != 2) {  // another processor, or a 32-bit library
    return std::string("a library for ") + elf_processor(*elf_class, *machine) + ", not for this " +
           kMachineName + " system";
  }
  return elf_cut_short(file);
#endif
}

std::string library_file_version(const std::string& path) {
#if defined(_WIN32)
  const std::wstring wide = utf16_of(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
  std::vector<unsigned char> info(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  if (size == 0 || !GetFileVersionInfoW(wide.c_str(), 0, size, info.data()) ||
      !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) ||
      fixed == nullptr) {
    return "unknown (no version resource)";
  }
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + " (from its version resource)";
#else
  const Image file(path);
  if (!file.ok()) return "unknown (the file cannot be read)";
  const std::optional<std::string> note = package_note(file);
  if (!note) return "unknown (the file has no package note)";
  const std::optional<std::string> version = json_text(*note, "version");
  if (!version) return "unknown (its package note names no version)";
  return *version + " (from its package note)";
#endif
}

}  // namespace tolmarex::host
