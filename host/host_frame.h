// SPDX-License-Identifier: MIT
// One host call laid out so that whatever the routine must not touch either faults or is seen:
// every block, count and position array ends flush against a page with no access (or starts right
// after one), whatever the routine must not read lies inside such a page, and Y is filled with a
// canary, so that a write outside the output blocks, or a slot left unwritten inside them, shows.
#ifndef TOLMAREX_HOST_HOST_FRAME_H
#define TOLMAREX_HOST_HOST_FRAME_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "guarded_pages.h"
#include "routines.h"

namespace tolmarex::host {

// Which side of a block its page with no access lies on: right after its last value, or right
// before its first.
enum class Guard { kAfter, kBefore };

// What the routine may touch.  Anything given as std::nullopt lies inside a page with no access.
struct CallLayout {
  std::vector<std::optional<std::vector<double>>> inputs;  // input blocks 1, 2, ...
  std::optional<int64_t> nc;                               // the value of NC
  std::optional<std::vector<int64_t>> ny;                  // the contents of NY
  std::vector<int64_t> outputs;                            // room of each output block, >= 0
  bool outputs_share_start = false;  // output block 2 starts where block 1 does
  // Each block's side, for as many blocks as a routine of the table has (all kAfter).
  Guard input_guards[kMostInputBlocks] = {};
  Guard output_guards[kMostOutputBlocks] = {};
  Guard integer_guard = Guard::kAfter;  // NC, NY, IX and IY
};

struct CallResult {
  std::vector<std::vector<double>> outputs;  // each output block's contents after the call
  std::vector<int64_t> stray_writes;  // positions of Y outside every output block that changed
  std::vector<int64_t> unwritten;     // positions inside an output block still holding the canary
  std::vector<int64_t> ix;            // the positions the call used
  std::vector<int64_t> iy;
};

// The arguments of one call by value, for strict_layout.
struct Arguments {
  double t = 0.0;    // temperature, K
  int64_t nc = 4;    // NC
  double x[4] = {};  // the composition; for the reaction, the concentrations c1, c2, c3
  int64_t ny[kMostOutputBlocks] = {1, 1};  // NY: the reaction's source terms and rate, or the
                                           // constant block
  bool outputs_share_start = false;        // the reaction's two output blocks start at one position
};

// The layout in which `routine` can read exactly what it must for `arguments`: the temperature
// only where a component is weighed (the enthalpy always reads it), the fractions that NC takes
// part with, the reaction's concentrations only when it writes something, NC or NY only where
// the routine reads it; every other block lies on a page with no access.
CallLayout strict_layout(RoutineIndex routine, const Arguments& arguments);

// The memory of host calls, made once and laid out anew for each call.  A call on pass 1 differs
// from one on pass 0 in everything around the blocks: the filler in X and beside the integer
// arrays, the canary in Y and the address EXTRA holds.  Every call starts from pages that hold
// only its pass's filler and canary.  Not for concurrent use: one frame per thread.
class HostFrame {
 public:
  HostFrame() = default;

  // Lays out X, Y and the integer arguments, fills Y with the canary and calls the routine.  The
  // input blocks are scattered: block 2 lies before block 1 in X, the others after them.  A null
  // routine is an error that ends the program.
  CallResult call(Routine* routine, const CallLayout& layout, int pass = 0);

 private:
  // Slot 0 of each only lends its page with no access: to the blocks that must not be touched at
  // all, to what EXTRA points at, and as the page before a block at the start of slot 1.
  GuardedPages x_{1 + kMostInputBlocks};   // input blocks in slots 1, 2, ...
  GuardedPages y_{1 + kMostOutputBlocks};  // output blocks in slots 1, 2, ...
  GuardedPages ints_{5};                   // NC, NY, IX and IY in slots 1 to 4

  // Refilling every page for every call would cost many times the call: after the first call of
  // a pass, only what the previous call changed is restored.
  struct Changed {
    std::uint64_t* first;
    std::size_t count;
    std::uint64_t pattern;
  };
  void prepare(int pass);
  void changed(void* first, std::size_t count, std::uint64_t pattern);
  int filled_pass_ = -1;
  std::vector<Changed> changed_;
};

}  // namespace tolmarex::host

#endif
