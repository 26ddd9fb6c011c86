// SPDX-License-Identifier: MIT
// The release's Linux probe answers the C++ runtime's unwinder itself where glibc is older than
// 2.35 (probe/newer_glibc_symbols.cpp): the object that holds an address and its frame table, or
// none.  Where glibc answers too, both answers are the same.
#include <gtest/gtest.h>

#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 35)

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <memory>

#include "loaded_object.h"

namespace tolmarex::test {
namespace {

const int in_the_program = 1;

TEST(LoadedObject, FindsWhatGlibcFinds) {
  int on_the_stack = 0;
  const auto on_the_heap = std::make_unique<char[]>(64);
  double (*in_libm)(double, double) = std::pow;
  const struct {
    const char* what;
    const void* address;
  } cases[] = {
      {"code of the program", reinterpret_cast<const void*>(&probe::find_loaded_object)},
      {"data of the program", &in_the_program},
      {"code of libc", reinterpret_cast<const void*>(&dl_iterate_phdr)},
      {"code of libm", reinterpret_cast<const void*>(in_libm)},
      {"the stack", &on_the_stack},
      {"the heap", on_the_heap.get()},
      {"address 0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    probe::LoadedObject ours;
    const bool found = probe::find_loaded_object(c.address, ours);
    dl_find_object theirs{};
    const bool glibc_found = _dl_find_object(const_cast<void*>(c.address), &theirs) == 0;
    ASSERT_EQ(found, glibc_found);
    if (!found) continue;
    EXPECT_EQ(ours.eh_frame, theirs.dlfo_eh_frame);
    EXPECT_NE(ours.eh_frame, nullptr);
    EXPECT_LE(ours.map_start, c.address);
    EXPECT_LT(c.address, ours.map_end);
  }
}

}  // namespace
}  // namespace tolmarex::test

#endif
