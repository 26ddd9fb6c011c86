// SPDX-License-Identifier: MIT
#include "library_extent.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace tolmarex::host {

namespace {

// offset + length, or the largest number where that overflows: a range that no file reaches.
std::uint64_t end_of(std::uint64_t offset, std::uint64_t length) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  return offset > most - length ? most : offset + length;
}

// `what_needs` says what the file lacks bytes for: "segments need".
std::string cut_short(const Image& file, const char* what_needs, std::uint64_t need) {
  return "cut short: " + std::to_string(file.size()) + " bytes, where its " + what_needs + " " +
         std::to_string(need);
}

}  // namespace

std::string elf_cut_short(const Image& file) {
  constexpr std::uint64_t kHeader = 64, kEntry = 56;  // sizeof Elf64_Ehdr, Elf64_Phdr
  if (file.size() < kHeader) return cut_short(file, "ELF header needs", kHeader);
  if (file.number(5, 1) != 1u) return std::string();  // big-endian: the system's to refuse
  const std::uint64_t table = *file.number(0x20, 8);
  const std::uint64_t entry_size = *file.number(0x36, 2);
  const std::uint64_t entries = *file.number(0x38, 2);
  // A table of entries of another size is no file the system loads, and says so itself.
  if (entries == 0 || entry_size < kEntry) return std::string();
  const std::uint64_t table_end = end_of(table, entry_size * entries);
  if (table_end > file.size()) return cut_short(file, "program headers need", table_end);
  std::uint64_t reach = 0;
  for (std::uint64_t k = 0; k < entries; ++k) {
    const std::uint64_t entry = table + k * entry_size;
    const std::uint64_t type = *file.number(entry, 4);
    const std::uint64_t offset = *file.number(entry + 8, 8);
    const std::uint64_t length = *file.number(entry + 32, 8);
    if (type != 0 && length > 0 && end_of(offset, length) > reach) reach = end_of(offset, length);
  }  // type 0, PT_NULL, is an unused entry
  return reach > file.size() ? cut_short(file, "segments need", reach) : std::string();
}

std::string pe_cut_short(const Image& file) {
  constexpr std::uint64_t kDosHeader = 64, kPeHeader = 24, kSection = 40;  // with "PE\0\0"
  if (file.size() < kDosHeader) return cut_short(file, "headers need", kDosHeader);
  const std::uint64_t pe = *file.number(0x3c, 4);
  if (end_of(pe, kPeHeader) > file.size()) return cut_short(file, "headers need", pe + kPeHeader);
  const std::uint64_t sections = *file.number(pe + 6, 2);
  const std::uint64_t optional_header = *file.number(pe + 20, 2);
  const std::uint64_t table = pe + kPeHeader + optional_header;
  if (table > file.size()) return cut_short(file, "headers need", table);
  const std::uint64_t table_end = table + sections * kSection;
  if (table_end > file.size()) return cut_short(file, "section table needs", table_end);
  std::uint64_t reach = 0;
  for (std::uint64_t k = 0; k < sections; ++k) {
    const std::uint64_t length = *file.number(table + k * kSection + 16, 4);  // SizeOfRawData
    const std::uint64_t offset = *file.number(table + k * kSection + 20, 4);  // PointerToRawData
    if (length > 0 && offset + length > reach) reach = offset + length;
  }
  return reach > file.size() ? cut_short(file, "sections need", reach) : std::string();
}

}  // namespace tolmarex::host
