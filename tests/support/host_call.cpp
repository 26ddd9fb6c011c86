#include "host_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "bits.h"
#include "dynamic_library.h"
#include "guarded_pages.h"

namespace tolmarex::test {

namespace {

const DynamicLibrary& library() {
  static const DynamicLibrary loaded(TOLMAREX_LIBRARY_PATH);
  return loaded;
}

// Input block k goes to slot k, except that blocks 1 and 2 swap places, so that positions are
// found by value and not by order.
std::size_t input_slot(std::size_t k, std::size_t count) {
  if (count >= 2 && k < 2) return 1 - k;
  return k;
}

// Places `values` flush against the slot's closed page; returns the first one.
template <typename T>
T* place(const GuardedPages& pages, std::size_t slot, const std::vector<T>& values) {
  T* first = pages.template flush<T>(slot, values.size());
  std::copy(values.begin(), values.end(), first);
  return first;
}

}  // namespace

Routine* routine(const char* name) {
  const DynamicLibrary& lib = library();
  if (!lib.loaded()) {
    ADD_FAILURE() << "cannot load " << TOLMAREX_LIBRARY_PATH << ": " << lib.error();
    return nullptr;
  }
  void* found = lib.symbol(name);
  if (found == nullptr) ADD_FAILURE() << TOLMAREX_LIBRARY_PATH << " does not export " << name;
  return reinterpret_cast<Routine*>(found);
}

CallResult call(Routine* routine, const CallLayout& layout) {
  CallResult result;
  if (routine == nullptr) return result;

  // X: one slot per input block, and one whose closed page holds the blocks not to be read.
  const std::size_t inputs = layout.inputs.size();
  GuardedPages x(inputs + 1);
  const double* x_base = reinterpret_cast<const double*>(x.begin());
  const double* unreadable = reinterpret_cast<const double*>(x.closed_page(inputs));
  for (std::size_t k = 0; k < inputs; ++k) {
    const double* first =
        layout.inputs[k] ? place(x, input_slot(k, inputs), *layout.inputs[k]) : unreadable + k;
    result.ix.push_back(first - x_base + 1);
  }

  // Y: one slot per output block, unless block 2 shares the start of block 1.
  const std::size_t outputs = layout.outputs.size();
  const std::size_t y_slots = layout.outputs_share_start ? 1 : std::max<std::size_t>(outputs, 1);
  GuardedPages y(y_slots);
  for (std::size_t slot = 0; slot < y_slots; ++slot) {
    for (std::size_t offset = 0; offset < y.open_bytes(); offset += sizeof kCanaryBits) {
      std::memcpy(y.open_page(slot) + offset, &kCanaryBits, sizeof kCanaryBits);
    }
  }
  double* y_base = reinterpret_cast<double*>(y.begin());
  const int64_t room =
      outputs == 0 ? 0 : *std::max_element(layout.outputs.begin(), layout.outputs.end());
  for (std::size_t k = 0; k < outputs; ++k) {
    const double* first = layout.outputs_share_start
                              ? y.flush<double>(0, static_cast<std::size_t>(room))
                              : y.flush<double>(k, static_cast<std::size_t>(layout.outputs[k]));
    result.iy.push_back(first - y_base + 1);
  }

  // The integer arguments, each in a slot of its own; what is absent points at a closed page.
  enum { kIx, kIy, kNy, kNc, kExtra, kIntSlots };
  GuardedPages ints(kIntSlots);
  const int64_t* ix = place(ints, kIx, result.ix);
  const int64_t* iy = place(ints, kIy, result.iy);
  const int64_t* ny = layout.ny ? place(ints, kNy, *layout.ny)
                                : reinterpret_cast<const int64_t*>(ints.closed_page(kNy));
  const int64_t* nc = layout.nc ? place(ints, kNc, std::vector<int64_t>{*layout.nc})
                                : reinterpret_cast<const int64_t*>(ints.closed_page(kNc));
  void* extra = ints.closed_page(kExtra);

  routine(x_base, nc, y_base, ny, ix, iy, extra);

  // Read back every output block, then look for changes anywhere else in Y.
  std::vector<bool> in_block(y_slots * 2 * y.open_bytes() / sizeof(double), false);
  for (std::size_t k = 0; k < outputs; ++k) {
    const int64_t first = result.iy[k] - 1;
    const int64_t size = std::max<int64_t>(layout.outputs[k], 0);
    result.outputs.emplace_back(y_base + first, y_base + first + size);
    std::fill(in_block.begin() + first, in_block.begin() + first + size, true);
  }
  for (std::size_t slot = 0; slot < y_slots; ++slot) {
    const double* open = reinterpret_cast<const double*>(y.open_page(slot));
    for (std::size_t j = 0; j < y.open_bytes() / sizeof(double); ++j) {
      const int64_t position = open + j - y_base + 1;
      if (!in_block[position - 1] && bits_of(open[j]) != kCanaryBits) {
        result.stray_writes.push_back(position);
      }
    }
  }
  return result;
}

}  // namespace tolmarex::test
