// SPDX-License-Identifier: MIT
#include "loaded_object.h"

#include <link.h>

#include <cstdint>

namespace tolmarex::probe {
namespace {

// The program headers give addresses as integers.
const void* as_address(std::uintptr_t value) {
  return reinterpret_cast<const void*>(value);  // NOLINT(performance-no-int-to-ptr)
}

struct Search {
  std::uintptr_t address;
  LoadedObject* found;
};

int visit(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<Search*>(data);
  std::uintptr_t low = UINTPTR_MAX, high = 0, eh_frame = 0;
  bool holds = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD) {
      const std::uintptr_t end = start + segment.p_memsz;
      holds = holds || (search.address >= start && search.address < end);
      low = start < low ? start : low;
      high = end > high ? end : high;
    } else if (segment.p_type == PT_GNU_EH_FRAME) {
      eh_frame = start;
    }
  }
  if (!holds) return 0;  // the next object
  search.found->map_start = as_address(low);
  search.found->map_end = as_address(high);
  search.found->eh_frame = as_address(eh_frame);
  return 1;  // found: the walk stops
}

}  // namespace

bool find_loaded_object(const void* address, LoadedObject& found) {
  Search search{reinterpret_cast<std::uintptr_t>(address), &found};
  return dl_iterate_phdr(visit, &search) != 0;
}

}  // namespace tolmarex::probe
