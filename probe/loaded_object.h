// SPDX-License-Identifier: MIT
// Which loaded object holds an address, read from the program headers of every loaded object, as
// the C++ runtime's unwinder read them before glibc 2.35 answered the question itself
// (_dl_find_object).  Linux only.
#ifndef TOLMAREX_PROBE_LOADED_OBJECT_H
#define TOLMAREX_PROBE_LOADED_OBJECT_H

namespace tolmarex::probe {

struct LoadedObject {
  const void* map_start = nullptr;  // its lowest loaded address
  const void* map_end = nullptr;    // one past its highest
  const void* eh_frame = nullptr;   // its frame table (PT_GNU_EH_FRAME), or null if it has none
};

// The object one of whose loaded segments holds address: false if none does.
bool find_loaded_object(const void* address, LoadedObject& found);

}  // namespace tolmarex::probe

#endif
