// SPDX-License-Identifier: MIT
#include "host_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "binary64.h"

namespace tolmarex::host {

namespace {

// Every element of Y starts as a signalling NaN of its own pattern, which no routine writes.
constexpr std::uint64_t kCanaries[2] = {0x7ff4a5a5a5a5a5a5, 0xfff5a5a5a5a5a5a5};
// What lies around the blocks in X and beside the integer arrays.
constexpr std::uint64_t kFillers[2] = {0x7ff8dead0000beef, 0xc0c81cd6c8b43958};  // NaN, -12345.678

void fill(const GuardedPages& pages, std::uint64_t pattern) {
  for (std::size_t slot = 0; slot < pages.slots(); ++slot) {
    auto* words = reinterpret_cast<std::uint64_t*>(pages.open_page(slot));
    std::fill_n(words, pages.open_bytes() / sizeof pattern, pattern);
  }
}

// Room for `count` values of T in `slot`, ending at its closed page or starting right after the
// closed page before it.
template <typename T>
T* place(const GuardedPages& pages, std::size_t slot, std::size_t count, Guard guard) {
  if (count * sizeof(T) > pages.open_bytes()) {
    std::fprintf(stderr, "host frame: a block of %zu values does not fit in a page\n", count);
    std::abort();
  }
  return guard == Guard::kBefore ? reinterpret_cast<T*>(pages.open_page(slot))
                                 : pages.flush<T>(slot, count);
}

// Input block k goes to slot 1 + k, except that blocks 1 and 2 swap places, so that positions are
// found by value and not by order.
std::size_t input_slot(std::size_t k, std::size_t count) {
  return 1 + (count >= 2 && k < 2 ? 1 - k : k);
}

}  // namespace

void HostFrame::prepare(int pass) {
  if ((pass & 1) != filled_pass_) {
    fill(x_, kFillers[pass & 1]);
    fill(ints_, kFillers[pass & 1]);
    fill(y_, kCanaries[pass & 1]);
    filled_pass_ = pass & 1;
  } else {
    for (const Changed& c : changed_) std::fill_n(c.first, c.count, c.pattern);
  }
  changed_.clear();
}

void HostFrame::changed(void* first, std::size_t count, std::uint64_t pattern) {
  changed_.push_back({static_cast<std::uint64_t*>(first), count, pattern});
}

CallLayout strict_layout(RoutineIndex routine, const Arguments& a) {
  CallLayout layout;
  const int64_t n = fractions_read(a.nc);
  std::optional<std::vector<double>> composition;
  if (n > 0) composition = std::vector<double>(a.x, a.x + n);
  switch (routine) {
    case kMolarMass:
      layout.inputs = {composition};
      layout.nc = a.nc;
      layout.outputs = {1};
      break;
    case kEnthalpy:
    case kHeatCapacity:
    case kViscosity: {
      std::optional<std::vector<double>> temperature;
      if (n > 0 || routine == kEnthalpy) temperature = std::vector<double>{a.t};
      layout.inputs = {temperature, std::nullopt, composition};
      layout.nc = a.nc;
      layout.outputs = {1};
      break;
    }
    case kReaction: {
      const int64_t terms = std::max<int64_t>(a.ny[0], 0);
      const int64_t slots = std::max<int64_t>(a.ny[1], 0);
      std::optional<std::vector<double>> concentrations;
      if (terms > 0 || slots > 0) concentrations = std::vector<double>(a.x, a.x + 3);
      layout.inputs = {std::nullopt, std::nullopt, concentrations};
      layout.ny = std::vector<int64_t>{a.ny[0], a.ny[1]};
      layout.outputs = {terms, slots};
      layout.outputs_share_start = a.outputs_share_start && terms > 0 && slots > 0;
      break;
    }
    case kConstantBlock:
      layout.inputs = {std::nullopt, std::nullopt};
      layout.ny = std::vector<int64_t>{a.ny[0]};
      layout.outputs = {std::max<int64_t>(a.ny[0], 0)};
      break;
  }
  return layout;
}

CallResult HostFrame::call(Routine* routine, const CallLayout& layout, int pass) {
  CallResult result;
  if (routine == nullptr) {
    // A routine that a library lacks or a table left out: never a call that passes by writing
    // nothing.
    std::fprintf(stderr, "host frame: called with no routine\n");
    std::abort();
  }
  const std::uint64_t y_canary = kCanaries[pass & 1];
  const std::uint64_t filler = kFillers[pass & 1];
  prepare(pass);

  const double* x_base = reinterpret_cast<const double*>(x_.begin());
  const double* untouchable_x = reinterpret_cast<const double*>(x_.closed_page(0));
  const std::size_t inputs = layout.inputs.size();
  for (std::size_t k = 0; k < inputs; ++k) {
    const double* first = untouchable_x + k;
    if (layout.inputs[k]) {
      const std::vector<double>& values = *layout.inputs[k];
      double* block =
          place<double>(x_, input_slot(k, inputs), values.size(), layout.input_guards[k]);
      std::copy(values.begin(), values.end(), block);
      changed(block, values.size(), filler);
      first = block;
    }
    result.ix.push_back(first - x_base + 1);
  }

  double* y_base = reinterpret_cast<double*>(y_.begin());
  const double* untouchable_y = reinterpret_cast<const double*>(y_.closed_page(0));
  const std::size_t outputs = layout.outputs.size();
  const int64_t room =
      outputs == 0 ? 0 : *std::max_element(layout.outputs.begin(), layout.outputs.end());
  for (std::size_t k = 0; k < outputs; ++k) {
    const double* first = untouchable_y;
    if (layout.outputs_share_start) {
      first = place<double>(y_, 1, static_cast<std::size_t>(room), layout.output_guards[0]);
    } else if (layout.outputs[k] > 0) {
      first = place<double>(y_, 1 + k, static_cast<std::size_t>(layout.outputs[k]),
                            layout.output_guards[k]);
    }
    result.iy.push_back(first - y_base + 1);
  }

  // Each integer argument in a slot of its own; what must not be read lies in slot 0's closed
  // page, and so does what EXTRA points at, at another address on each pass.
  enum { kNc = 1, kNy, kIx, kIy };
  auto put = [&](std::size_t slot, const std::vector<int64_t>& values) {
    int64_t* first = place<int64_t>(ints_, slot, values.size(), layout.integer_guard);
    std::copy(values.begin(), values.end(), first);
    changed(first, values.size(), filler);
    return static_cast<const int64_t*>(first);
  };
  std::byte* const closed = ints_.closed_page(0);
  const auto* unreadable = reinterpret_cast<const int64_t*>(closed);
  const int64_t* nc = layout.nc ? put(kNc, {*layout.nc}) : unreadable;
  const int64_t* ny = layout.ny ? put(kNy, *layout.ny) : unreadable + 1;
  const int64_t* ix = put(kIx, result.ix);
  const int64_t* iy = put(kIy, result.iy);
  void* extra = closed + std::ptrdiff_t{64} * (1 + (pass & 1));

  routine(x_base, nc, y_base, ny, ix, iy, extra);

  // Read back every output block, then look at every element of Y: a block's slot that still
  // holds the canary was not written, and anything else that changed was not the routine's.
  for (std::size_t k = 0; k < outputs; ++k) {
    const int64_t first = result.iy[k] - 1;
    const int64_t size = std::max<int64_t>(layout.outputs[k], 0);
    result.outputs.emplace_back(y_base + first, y_base + first + size);
    changed(y_base + first, static_cast<std::size_t>(size), y_canary);
  }
  auto in_block = [&](int64_t position) {
    for (std::size_t k = 0; k < outputs; ++k) {
      const int64_t size = static_cast<int64_t>(result.outputs[k].size());
      if (position >= result.iy[k] && position < result.iy[k] + size) return true;
    }
    return false;
  };
  for (std::size_t slot = 0; slot < y_.slots(); ++slot) {
    const auto* open = reinterpret_cast<const double*>(y_.open_page(slot));
    const int64_t before = open - y_base;
    for (std::size_t j = 0; j < y_.open_bytes() / sizeof(double); ++j) {
      const int64_t position = before + static_cast<int64_t>(j) + 1;
      const bool untouched = bits_of(open[j]) == y_canary;
      if (untouched == in_block(position)) {  // a canary in a block, or a change outside them
        if (untouched) {
          result.unwritten.push_back(position);
        } else {
          result.stray_writes.push_back(position);
          changed(y_base + position - 1, 1, y_canary);
        }
      }
    }
  }
  return result;
}

}  // namespace tolmarex::host
