// SPDX-License-Identifier: MIT
// Fuzzing the host call.  Each input decodes into one whole call: the routine, NC, NY, where each
// block lies and which side of it a page with no access is on, and values for X that include NaN,
// infinities, signed zeros and subnormals.  The call runs inside guard pages, and then:
//
//   - nothing outside the routine's blocks was read or written (a read or write out of place
//     faults; Y outside the output blocks keeps its canary, and every output slot is written);
//   - a second call, with other contents around the blocks, in Y and behind EXTRA, gives the same
//     bits: nothing outside the blocks matters, and nothing carries over from one call to the next;
//   - what holds for every input holds: the enthalpy is the heat capacity times (T - 273.15) to the
//     bit, the source terms are -r, r, 3r and 0 r of the rate, and the constant block is 318.8.
//     Where the result is a NaN, it must be a NaN: its sign and payload are the hardware's where
//     two NaNs meet (x + y for two NaNs gives either one) or where it makes one (inf - inf).
//
// Any failure prints what the call was and aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "binary64.h"
#include "fuzz_routines.h"
#include "host_frame.h"

namespace {

using tolmarex::host::Arguments;
using tolmarex::host::bits_of;
using tolmarex::host::CallLayout;
using tolmarex::host::CallResult;
using tolmarex::host::from_bits;
using tolmarex::host::Guard;
using tolmarex::host::HostFrame;
using tolmarex::host::kConstantBlock;
using tolmarex::host::kEnthalpy;
using tolmarex::host::kHeatCapacity;
using tolmarex::host::kMolarMass;
using tolmarex::host::kReaction;
using tolmarex::host::kRoutineCount;
using tolmarex::host::kViscosity;
using tolmarex::host::name_of;
using tolmarex::host::RoutineIndex;

// The placement byte has a bit for each block a routine may have: three inputs, two outputs.
static_assert(tolmarex::host::kMostInputBlocks == 3 && tolmarex::host::kMostOutputBlocks == 2,
              "the placement bits of decode() name each block");

// Values that the decoder picks by index, so that the fuzzer reaches them without guessing bits.
const double kSpecials[] = {__builtin_nan(""),
                            -__builtin_nan(""),
                            __builtin_nans(""),
                            __builtin_inf(),
                            -__builtin_inf(),
                            0.0,
                            -0.0,
                            4.9406564584124654e-324,
                            -4.9406564584124654e-324,
                            2.2250738585072009e-308,
                            2.2250738585072014e-308,
                            1.7976931348623157e308,
                            -1.7976931348623157e308,
                            1.0,
                            -1.0,
                            0.5,
                            0.25,
                            0.1,
                            273.15,
                            5.39,
                            46.14,
                            255.24,
                            271.58,
                            300.0,
                            650.0,
                            1e-300,
                            1e300,
                            -300.0,
                            0.6,
                            0.05,
                            1e-3,
                            2.0};
constexpr unsigned kSpecialCount = sizeof kSpecials / sizeof kSpecials[0];

// The fuzzer's bytes, read in order; past the end every byte is zero.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // A selector below 0x80 picks a special value; any other is followed by eight raw bytes.
  double value() {
    const std::uint8_t selector = next();
    if (selector < 0x80) return kSpecials[selector % kSpecialCount];
    std::uint64_t b = 0;
    for (int i = 0; i < 8; ++i) b = (b << 8) | next();
    return from_bits(b);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// How many sizes decode() draws NY(1) from, 2 of them below 1: the reaction's source block may be
// at most four by the caller's contract, and past that it writes 0 r, which is checked too; the
// constant block takes any size.
unsigned ny1_sizes(RoutineIndex routine) {
  switch (routine) {
    case kConstantBlock:
      return 19;
    case kReaction:
    case kMolarMass:  // these four do not read NY
    case kEnthalpy:
    case kHeatCapacity:
    case kViscosity:
      return 9;
  }
  return 9;  // not reached: every routine has its case
}

// One decoded host call.
struct Call {
  RoutineIndex routine;
  Arguments arguments;  // x: the composition, or the reaction's concentrations
  unsigned placement;   // bit k < 3: input block k+1 starts a page; bits 3, 4: output blocks 1, 2;
                        // bit 5: output block 2 starts where block 1 does; bit 6: the integers too

  bool block_at_start(int bit) const { return (placement >> bit) & 1u; }
};

// The call an input stands for, or none for an input whose first byte names no routine: the byte
// is the routine's index in the export table, so that every input keeps its meaning whatever the
// number of routines.
std::optional<Call> decode(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Call c{};
  const std::uint8_t routine = in.next();
  if (routine >= kRoutineCount) return std::nullopt;
  c.routine = static_cast<RoutineIndex>(routine);
  Arguments& a = c.arguments;
  a.nc = static_cast<int>(in.next() % 9) - 2;
  a.ny[0] = static_cast<int>(in.next() % ny1_sizes(c.routine)) - 2;
  a.ny[1] = static_cast<int>(in.next() % 9) - 2;
  c.placement = in.next();
  a.outputs_share_start = c.block_at_start(5);
  a.t = in.value();
  for (double& v : a.x) v = in.value();
  return c;
}

// A value's bits in hexadecimal, for messages.
std::string hex(std::uint64_t bits) {
  char text[19];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

std::string hex(double v) {
  return hex(bits_of(v));
}

[[noreturn]] void fail(const Call& c, const std::string& what) {
  const Arguments& a = c.arguments;
  std::string values;
  for (const double v : a.x) values += " " + hex(v);
  std::fprintf(stderr, "%s NC=%lld NY=%lld,%lld placement=0x%02x T=%s X=%s: %s\n",
               name_of(c.routine), static_cast<long long>(a.nc), static_cast<long long>(a.ny[0]),
               static_cast<long long>(a.ny[1]), c.placement, hex(a.t).c_str(), values.c_str(),
               what.c_str());
  std::abort();
}

// The routine's strict layout, with each page with no access on the side the input chose.
CallLayout layout_of(const Call& c) {
  CallLayout layout = tolmarex::host::strict_layout(c.routine, c.arguments);
  auto side = [&](int bit) { return c.block_at_start(bit) ? Guard::kBefore : Guard::kAfter; };
  for (int k = 0; k < 3; ++k) layout.input_guards[k] = side(k);
  for (int k = 0; k < 2; ++k) layout.output_guards[k] = side(3 + k);
  layout.integer_guard = side(6);
  return layout;
}

// The output blocks of one call as bits.
std::vector<std::vector<std::uint64_t>> bits_of_outputs(const CallResult& r) {
  std::vector<std::vector<std::uint64_t>> blocks;
  for (const auto& block : r.outputs) {
    blocks.emplace_back();
    for (const double v : block) blocks.back().push_back(bits_of(v));
  }
  return blocks;
}

// Runs the call twice, with different surroundings, and returns its output blocks as bits.
std::vector<std::vector<std::uint64_t>> run_twice(const Call& c) {
  static HostFrame frame;
  tolmarex::host::Routine* routine =
      tolmarex::fuzz::routines()[tolmarex::host::index_of(c.routine)];
  const CallLayout layout = layout_of(c);
  std::vector<std::vector<std::uint64_t>> passes[2];
  for (int pass = 0; pass < 2; ++pass) {
    const CallResult r = frame.call(routine, layout, pass);
    if (!r.stray_writes.empty()) {
      fail(c, "position " + std::to_string(r.stray_writes[0]) +
                  " of Y, outside every output block, was written");
    }
    if (!r.unwritten.empty()) {
      fail(c, "position " + std::to_string(r.unwritten[0]) +
                  " of Y, in an output block, was not written");
    }
    passes[pass] = bits_of_outputs(r);
  }
  if (passes[0] != passes[1]) fail(c, "a second call with other surroundings gave other bits");
  return passes[0];
}

// The same call to another routine, or with other arguments.
Call with(const Call& c, RoutineIndex routine, const Arguments& arguments) {
  Call other = c;
  other.routine = routine;
  other.arguments = arguments;
  return other;
}

void check_invariants(const Call& c, const std::vector<std::vector<std::uint64_t>>& out) {
  const Arguments& a = c.arguments;
  switch (c.routine) {
    case kEnthalpy:
      if (a.nc > 0) {
        const double cp = from_bits(run_twice(with(c, kHeatCapacity, a))[0][0]);
        const double expected = cp * (a.t - 273.15);
        if (!tolmarex::host::matches(from_bits(out[0][0]), expected, 0)) {
          fail(c, "enthalpy " + hex(out[0][0]) + " is not heat capacity " + hex(cp) +
                      " times (T - 273.15), " + hex(expected));
        }
      }
      break;
    case kReaction: {
      const std::int64_t k = a.ny[0] > 0 ? a.ny[0] : 0;
      const std::int64_t m = a.ny[1] > 0 ? a.ny[1] : 0;
      if (k == 0 && m == 0) break;
      // r from a call with a rate block only, apart from everything else.
      Arguments rate_only = a;
      rate_only.ny[0] = 0;
      rate_only.ny[1] = 1;
      const double r = from_bits(run_twice(with(c, kReaction, rate_only))[1][0]);
      // A real multiplication, as the library makes it: folded into a negation, -1 r would flip
      // the sign of a NaN rate, which the product keeps on every target.
      static const volatile double kNu[4] = {-1.0, 1.0, 3.0, 0.0};
      std::vector<std::vector<std::uint64_t>> expected(2);
      for (std::int64_t i = 0; i < k; ++i)
        expected[0].push_back(bits_of((i < 4 ? kNu[i] : 0.0) * r));
      // Sharing its start, the rate block holds the source terms where they overlap.
      const bool shared = a.outputs_share_start && k > 0 && m > 0;
      for (std::int64_t j = 0; j < m; ++j) {
        expected[1].push_back(shared && j < k ? expected[0][j] : bits_of(r));
      }
      for (std::size_t block = 0; block < 2; ++block) {
        for (std::size_t j = 0; j < out[block].size(); ++j) {
          if (!tolmarex::host::matches(from_bits(out[block][j]), from_bits(expected[block][j]),
                                       0)) {
            fail(c, "slot " + std::to_string(j + 1) + " of output block " +
                        std::to_string(block + 1) + " is " + hex(out[block][j]) + ", not " +
                        hex(expected[block][j]) + ": NU r and r for r = " + hex(r));
          }
        }
      }
      break;
    }
    case kConstantBlock:
      for (std::uint64_t v : out[0]) {
        if (v != bits_of(318.8)) fail(c, "a constant slot holds " + hex(v));
      }
      break;
    case kMolarMass:
    case kHeatCapacity:
    case kViscosity:
      // No relation to another routine: their values are the reference's, which the tests and
      // the probe check; here the layout and the second call hold them.
      break;
  }
}

}  // namespace

// 0 for an input that was called and checked; -1, which tells libFuzzer to keep the input out of
// its corpus, for one that names no routine.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Call> c = decode(data, size);
  if (!c) return -1;
  check_invariants(*c, run_twice(*c));
  return 0;
}
