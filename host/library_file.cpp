// SPDX-License-Identifier: MIT
#include "library_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "target.h"

#if defined(_WIN32)
#include <windows.h>

#include "utf8.h"
#else
#include <climits>
#endif

namespace tolmarex::host {

namespace {

#if !defined(_WIN32)
const char* elf_machine(unsigned machine) {
  switch (machine) {
    case 3:
      return "32-bit x86";
    case 40:
      return "32-bit Arm";
    case 62:
      return "x86-64";
    case 183:
      return "aarch64";
    case 243:
      return "RISC-V";
    default:
      return "another processor";
  }
}

#else
const char* pe_machine(unsigned machine) {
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

unsigned little_endian(const unsigned char* bytes, int count) {
  unsigned value = 0;
  for (int k = count - 1; k >= 0; --k) value = (value << 8) | bytes[k];
  return value;
}

}  // namespace

std::string library_file_problem(const std::string& path) {
#if defined(_WIN32)
  std::FILE* file = _wfopen(utf16_of(path).c_str(), L"rb");
#else
  std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
  if (file == nullptr) return std::string();
  unsigned char head[512] = {};
  const std::size_t size = std::fread(head, 1, sizeof head, file);
  std::fclose(file);

  const bool elf = size >= 20 && std::memcmp(head,
                                             "\x7f"
                                             "ELF",
                                             4) == 0;
  const bool pe = size >= 64 && head[0] == 'M' && head[1] == 'Z';
  if (!elf && !pe) return "not a library file";
#if defined(_WIN32)
  if (elf) return "a Linux (ELF) library, not a Windows DLL";
  const unsigned offset = little_endian(head + 0x3c, 4);
  if (offset + 6 > size || std::memcmp(head + offset, "PE\0\0", 4) != 0) {
    return "not a library file";
  }
  const unsigned machine = little_endian(head + offset + 4, 2);
  if (machine != kLibraryMachine) {
    return std::string("a DLL for ") + pe_machine(machine) + ", not for " + kMachineName;
  }
#else
  if (pe) return "a Windows DLL, not a library for this system";
  const unsigned machine = little_endian(head + 18, 2);
  if (machine != kLibraryMachine || head[4] != 2) {  // another processor, or a 32-bit library
    return std::string("a library for ") + elf_machine(machine) + ", not for this " + kMachineName +
           " system";
  }
#endif
  return std::string();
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
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return "unknown";
  const char* slash = std::strrchr(resolved, '/');
  const std::string name = slash == nullptr ? resolved : slash + 1;
  const std::size_t so = name.find(".so.");
  if (so == std::string::npos) return "unknown (from the file name " + name + ")";
  return name.substr(so + 4) + " (from the file name " + name + ")";
#endif
}

}  // namespace tolmarex::host
