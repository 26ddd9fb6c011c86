// SPDX-License-Identifier: MIT
#include "library_under_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolmarex::test {

namespace {

const host::LoadedLibrary& library() {
  static const host::LoadedLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return loaded;
}

}  // namespace

Routine* routine(const char* name) {
  const host::LoadedLibrary& lib = library();
  if (!lib.library.loaded()) {
    ADD_FAILURE() << lib.problem();
    return nullptr;
  }
  void* found = lib.library.symbol(name);
  if (found == nullptr) ADD_FAILURE() << TOLMAREX_LIBRARY_PATH << " does not export " << name;
  return reinterpret_cast<Routine*>(found);
}

Routine* routine(RoutineIndex index) {
  return routine(host::name_of(index));
}

CallResult call(Routine* routine, const CallLayout& layout) {
  static HostFrame frame;
  return frame.call(routine, layout);
}

Arguments property_arguments(double t, int64_t nc, const double* x) {
  Arguments a;
  a.t = t;
  a.nc = nc;
  std::copy(x, x + 4, a.x);
  return a;
}

double one_value(RoutineIndex index, const Arguments& arguments) {
  const CallResult r = call(routine(index), strict_layout(index, arguments));
  EXPECT_TRUE(r.stray_writes.empty()) << host::name_of(index);
  EXPECT_TRUE(r.unwritten.empty()) << host::name_of(index);
  return r.outputs.at(0).at(0);
}

}  // namespace tolmarex::test
