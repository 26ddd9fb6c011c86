// SPDX-License-Identifier: MIT
#include "library_exports.h"

#include <algorithm>
#include <cstdint>

#include "file_image.h"

namespace tolmarex::host {

namespace {

using Names = std::optional<std::vector<std::string>>;

// A 64-bit little-endian ELF file: the defined, visible global symbols of .dynsym.
Names elf_exports(const Image& file) {
  const auto klass = file.number(4, 1);
  const auto order = file.number(5, 1);
  if (klass != 2u || order != 1u) return std::nullopt;
  const auto section_table = file.number(0x28, 8);
  const auto entry_size = file.number(0x3a, 2);
  const auto sections = file.number(0x3c, 2);
  if (!section_table || !entry_size || !sections || *entry_size < 64) return std::nullopt;
  auto section = [&](std::uint64_t k, std::uint64_t field, int count) {
    return file.number(*section_table + k * *entry_size + field, count);
  };
  constexpr std::uint64_t kDynamicSymbols = 11;  // SHT_DYNSYM
  std::vector<std::string> names;
  for (std::uint64_t k = 0; k < *sections; ++k) {
    if (section(k, 4, 4) != kDynamicSymbols) continue;
    const auto offset = section(k, 24, 8);
    const auto size = section(k, 32, 8);
    const auto link = section(k, 40, 4);
    const auto symbol_size = section(k, 56, 8);
    if (!offset || !size || !link || !symbol_size || *symbol_size < 24) return std::nullopt;
    const auto strings = section(*link, 24, 8);
    if (!strings) return std::nullopt;
    for (std::uint64_t at = *offset; at + *symbol_size <= *offset + *size; at += *symbol_size) {
      const auto name = file.number(at, 4);
      const auto info = file.number(at + 4, 1);
      const auto other = file.number(at + 5, 1);
      const auto index = file.number(at + 6, 2);
      if (!name || !info || !other || !index) return std::nullopt;
      const std::uint64_t binding = *info >> 4;
      const std::uint64_t type = *info & 0xf;
      const std::uint64_t visibility = *other & 3;
      const bool global = binding == 1 || binding == 2 || binding == 10;  // GLOBAL, WEAK, UNIQUE
      const bool code_or_data = type == 1 || type == 2 || type == 5 || type == 6 || type == 10;
      const bool visible = visibility == 0 || visibility == 3;  // DEFAULT, PROTECTED
      // Index 0 is undefined here; SHN_ABS holds the names of symbol versions, not symbols.
      if (!global || !code_or_data || !visible || *index == 0 || *index == 0xfff1) continue;
      const auto text = file.text(*strings + *name);
      if (!text) return std::nullopt;
      const bool known = std::find(names.begin(), names.end(), *text) != names.end();
      if (!known && *text != "_init" && *text != "_fini") names.push_back(*text);
    }
  }
  return names;
}

// A PE32+ file: the names of its export directory.
Names pe_exports(const Image& file) {
  const auto pe = file.number(0x3c, 4);
  if (!pe || file.number(*pe, 4) != 0x4550u) return std::nullopt;  // "PE\0\0"
  const auto sections = file.number(*pe + 6, 2);
  const auto optional_size = file.number(*pe + 20, 2);
  const std::uint64_t optional = *pe + 24;
  if (!sections || !optional_size || file.number(optional, 2) != 0x20bu) return std::nullopt;
  const auto directories = file.number(optional + 108, 4);
  if (!directories) return std::nullopt;
  if (*directories == 0) return std::vector<std::string>{};
  const auto directory = file.number(optional + 112, 4);  // the export directory's RVA
  if (!directory) return std::nullopt;
  if (*directory == 0) return std::vector<std::string>{};
  const std::uint64_t table = optional + *optional_size;
  // Where an RVA lies in the file, through the section that holds it.
  auto offset_of = [&](std::uint64_t rva) -> std::optional<std::uint64_t> {
    for (std::uint64_t k = 0; k < *sections; ++k) {
      const std::uint64_t at = table + k * 40;
      const auto virtual_size = file.number(at + 8, 4);
      const auto address = file.number(at + 12, 4);
      const auto raw_size = file.number(at + 16, 4);
      const auto raw = file.number(at + 20, 4);
      if (!virtual_size || !address || !raw_size || !raw) return std::nullopt;
      const std::uint64_t span = *virtual_size > *raw_size ? *virtual_size : *raw_size;
      if (rva >= *address && rva < *address + span) return *raw + (rva - *address);
    }
    return std::nullopt;
  };
  const auto exports = offset_of(*directory);
  if (!exports) return std::nullopt;
  const auto count = file.number(*exports + 24, 4);
  const auto name_table = file.number(*exports + 32, 4);
  if (!count || !name_table) return std::nullopt;
  const auto names_at = offset_of(*name_table);
  if (*count > 0 && !names_at) return std::nullopt;
  std::vector<std::string> names;
  for (std::uint64_t k = 0; k < *count; ++k) {
    const auto rva = file.number(*names_at + 4 * k, 4);
    const auto at = rva ? offset_of(*rva) : std::nullopt;
    const auto text = at ? file.text(*at) : std::nullopt;
    if (!text) return std::nullopt;
    names.push_back(*text);
  }
  return names;
}

}  // namespace

std::optional<std::vector<std::string>> exported_names(const std::string& path) {
  const Image file(path);
  if (!file.ok()) return std::nullopt;
  if (file.starts_with("\x7f"
                       "ELF",
                       4)) {
    return elf_exports(file);
  }
  if (file.starts_with("MZ", 2)) return pe_exports(file);
  return std::nullopt;
}

}  // namespace tolmarex::host
