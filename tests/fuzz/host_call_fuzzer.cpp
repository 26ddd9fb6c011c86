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
//
// Any failure prints what the call was and aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "binary64.h"
#include "fuzz_routines.h"
#include "guarded_pages.h"

namespace {

using tolmarex::bits_of;
using tolmarex::from_bits;
using tolmarex::Routine;
using tolmarex::test::GuardedPages;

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

// One decoded host call.
struct Call {
  int routine;
  std::int64_t nc;
  std::int64_t ny[2];
  unsigned placement;  // bit k < 3: input block k+1 starts a page; bits 3, 4: output blocks 1, 2;
                       // bit 5: output block 2 starts where block 1 does; bit 6: the integers too
  double t;
  double values[4];

  bool block_at_start(int bit) const { return (placement >> bit) & 1u; }
};

Call decode(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Call c{};
  c.routine = in.next() % tolmarex::kRoutineCount;
  c.nc = static_cast<int>(in.next() % 9) - 2;
  // The reaction routine's source block may be at most four by the caller's contract; past that
  // it writes 0 r, which is checked too.  The constant block takes any size.
  const unsigned ny1 = in.next();
  c.ny[0] = c.routine == tolmarex::kConstantBlock ? static_cast<int>(ny1 % 19) - 2
                                                  : static_cast<int>(ny1 % 9) - 2;
  c.ny[1] = static_cast<int>(in.next() % 9) - 2;
  c.placement = in.next();
  c.t = in.value();
  for (double& v : c.values) v = in.value();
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
  std::string values;
  for (const double v : c.values) values += " " + hex(v);
  std::fprintf(stderr, "%s NC=%lld NY=%lld,%lld placement=0x%02x T=%s X=%s: %s\n",
               tolmarex::kRoutineNames[c.routine], static_cast<long long>(c.nc),
               static_cast<long long>(c.ny[0]), static_cast<long long>(c.ny[1]), c.placement,
               hex(c.t).c_str(), values.c_str(), what.c_str());
  std::abort();
}

std::int64_t composition_count(std::int64_t nc) {
  return nc <= 0 ? 0 : nc < 4 ? nc : 4;
}

// What the routine may read and write for this call.
struct Blocks {
  std::vector<double> inputs[3];  // contents of the readable input blocks
  bool readable[3] = {};
  int input_count = 0;
  bool reads_nc = false;
  bool reads_ny = false;
  std::int64_t outputs[2] = {};  // room of each output block; 0 = none may be written
  int output_count = 0;
  bool shared_start = false;
};

Blocks blocks_of(const Call& c) {
  Blocks b;
  const std::int64_t n = composition_count(c.nc);
  const std::vector<double> composition(c.values, c.values + n);
  switch (c.routine) {
    case tolmarex::kMolarMass:
      b.input_count = 1;
      b.readable[0] = n > 0;
      b.inputs[0] = composition;
      b.reads_nc = true;
      b.outputs[0] = 1;
      b.output_count = 1;
      break;
    case tolmarex::kHeatCapacity:
    case tolmarex::kEnthalpy:
    case tolmarex::kViscosity:
      // The temperature is read if there is a component to weigh; the enthalpy always reads it.
      b.input_count = 3;
      b.readable[0] = n > 0 || c.routine == tolmarex::kEnthalpy;
      b.inputs[0] = {c.t};
      b.readable[2] = n > 0;
      b.inputs[2] = composition;
      b.reads_nc = true;
      b.outputs[0] = 1;
      b.output_count = 1;
      break;
    case tolmarex::kReaction:
      b.input_count = 3;
      b.readable[2] = c.ny[0] > 0 || c.ny[1] > 0;
      b.inputs[2] = {c.values[0], c.values[1], c.values[2]};
      b.reads_ny = true;
      b.outputs[0] = c.ny[0] > 0 ? c.ny[0] : 0;
      b.outputs[1] = c.ny[1] > 0 ? c.ny[1] : 0;
      b.output_count = 2;
      b.shared_start = c.block_at_start(5) && b.outputs[0] > 0 && b.outputs[1] > 0;
      break;
    case tolmarex::kConstantBlock:
      b.input_count = 2;
      b.reads_ny = true;
      b.outputs[0] = c.ny[0] > 0 ? c.ny[0] : 0;
      b.output_count = 1;
      break;
    default:
      std::abort();
  }
  return b;
}

// The memory of every call, made once: X and Y in slots of an open page followed by a closed
// one.  A block at the start of a slot has the previous slot's closed page just before it, so
// slot 0 only lends its closed page, to the blocks that must not be touched at all.
struct Arena {
  GuardedPages x{4};
  GuardedPages y{3};
  GuardedPages ints{6};  // slots 1 to 5: NC, NY, IX, IY and the closed page EXTRA points into
};

Arena& arena() {
  static Arena memory;
  return memory;
}

template <typename T>
T* place(const GuardedPages& pages, std::size_t slot, std::size_t count, bool at_start) {
  return at_start ? reinterpret_cast<T*>(pages.open_page(slot)) : pages.flush<T>(slot, count);
}

void fill(const GuardedPages& pages, std::uint64_t pattern) {
  for (std::size_t slot = 0; slot < pages.slots(); ++slot) {
    auto* words = reinterpret_cast<std::uint64_t*>(pages.open_page(slot));
    std::fill_n(words, pages.open_bytes() / sizeof pattern, pattern);
  }
}

// The outputs of one call, made with `filler` around the input blocks and `canary` in Y.
std::vector<std::uint64_t> run(const Call& c, Routine* routine, std::uint64_t filler,
                               std::uint64_t canary, int pass) {
  Arena& a = arena();
  const Blocks b = blocks_of(c);
  fill(a.x, filler);
  fill(a.y, canary);
  fill(a.ints, filler);

  const double* x_base = reinterpret_cast<const double*>(a.x.begin());
  const double* untouchable_x = reinterpret_cast<const double*>(a.x.closed_page(0));
  std::int64_t ix[3];
  for (int k = 0; k < b.input_count; ++k) {
    const double* first = untouchable_x + k;
    if (b.readable[k]) {
      double* block = place<double>(a.x, 1 + k, b.inputs[k].size(), c.block_at_start(k));
      std::memcpy(block, b.inputs[k].data(), b.inputs[k].size() * sizeof(double));
      first = block;
    }
    ix[k] = first - x_base + 1;
  }

  double* y_base = reinterpret_cast<double*>(a.y.begin());
  const double* untouchable_y = reinterpret_cast<const double*>(a.y.closed_page(0));
  const std::int64_t room = b.outputs[0] > b.outputs[1] ? b.outputs[0] : b.outputs[1];
  std::int64_t iy[2];
  const double* out[2] = {};
  for (int k = 0; k < b.output_count; ++k) {
    const double* first = untouchable_y;
    if (b.shared_start) {
      first = place<double>(a.y, 1, static_cast<std::size_t>(room), c.block_at_start(3));
    } else if (b.outputs[k] > 0) {
      first = place<double>(a.y, 1 + k, static_cast<std::size_t>(b.outputs[k]),
                            c.block_at_start(3 + k));
    }
    out[k] = first;
    iy[k] = first - y_base + 1;
  }

  // Each integer argument in a slot of its own; what is not read is unreadable.  EXTRA points
  // into a closed page, at another address on the second pass.
  enum { kNc = 1, kNy, kIx, kIy, kExtra };
  const bool ints_at_start = c.block_at_start(6);
  auto put = [&](std::size_t slot, const std::int64_t* values, std::size_t count) {
    std::int64_t* first = place<std::int64_t>(a.ints, slot, count, ints_at_start);
    std::memcpy(first, values, count * sizeof(std::int64_t));
    return static_cast<const std::int64_t*>(first);
  };
  const auto* unreadable = reinterpret_cast<const std::int64_t*>(a.ints.closed_page(kExtra));
  const std::int64_t* nc = b.reads_nc ? put(kNc, &c.nc, 1) : unreadable;
  const std::int64_t* ny = b.reads_ny ? put(kNy, c.ny, 2) : unreadable + 1;
  const std::int64_t* ix_arg = put(kIx, ix, static_cast<std::size_t>(b.input_count));
  const std::int64_t* iy_arg = put(kIy, iy, static_cast<std::size_t>(b.output_count));
  void* extra = a.ints.closed_page(kExtra) + std::ptrdiff_t{64} * (1 + pass);

  routine(x_base, nc, y_base, ny, ix_arg, iy_arg, extra);

  // Y outside the output blocks keeps its canary; inside them, every slot has been written.
  std::vector<bool> in_block(a.y.slots() * 2 * a.y.open_bytes() / sizeof(double), false);
  std::vector<std::uint64_t> written;
  for (int k = 0; k < b.output_count; ++k) {
    const std::int64_t count = b.shared_start ? room : b.outputs[k];
    if (count == 0 || (b.shared_start && k == 1)) continue;
    const std::int64_t first = out[k] - y_base;
    for (std::int64_t j = 0; j < count; ++j) {
      in_block[static_cast<std::size_t>(first + j)] = true;
      const std::uint64_t value = bits_of(out[k][j]);
      if (value == canary) {
        fail(c, "slot " + std::to_string(j + 1) + " of output block " + std::to_string(k + 1) +
                    " was not written");
      }
      written.push_back(value);
    }
  }
  for (std::size_t slot = 0; slot < a.y.slots(); ++slot) {
    const auto* open = reinterpret_cast<const double*>(a.y.open_page(slot));
    for (std::size_t j = 0; j < a.y.open_bytes() / sizeof(double); ++j) {
      const std::size_t position = static_cast<std::size_t>(open + j - y_base);
      if (!in_block[position] && bits_of(open[j]) != canary) {
        fail(c, "position " + std::to_string(position + 1) +
                    " of Y, outside every output block, was written");
      }
    }
  }
  return written;
}

// Runs the call twice, with different surroundings, and returns its outputs.
std::vector<std::uint64_t> run_twice(const Call& c, int routine_index) {
  Routine* routine = tolmarex::fuzz::routines()[routine_index];
  Call call = c;
  call.routine = routine_index;
  std::vector<std::uint64_t> first =
      run(call, routine, 0x7ff8dead0000beefu, 0x7ff4a5a5a5a5a5a5u, 0);
  const std::vector<std::uint64_t> second =
      run(call, routine, bits_of(-12345.678), 0xfff5a5a5a5a5a5a5u, 1);
  if (first != second) fail(call, "a second call with other surroundings gave other bits");
  return first;
}

void check_invariants(const Call& c, const std::vector<std::uint64_t>& out) {
  switch (c.routine) {
    case tolmarex::kEnthalpy:
      if (c.nc > 0) {
        const double cp = from_bits(run_twice(c, tolmarex::kHeatCapacity)[0]);
        const double expected = cp * (c.t - 273.15);
        if (out[0] != bits_of(expected)) {
          fail(c, "enthalpy " + hex(out[0]) + " is not heat capacity " + hex(cp) +
                      " times (T - 273.15), " + hex(expected));
        }
      }
      break;
    case tolmarex::kReaction: {
      const std::int64_t k = c.ny[0] > 0 ? c.ny[0] : 0;
      const std::int64_t m = c.ny[1] > 0 ? c.ny[1] : 0;
      if (k == 0 && m == 0) break;
      // r from a call with a rate block only, apart from everything else.
      Call rate_only = c;
      rate_only.ny[0] = 0;
      rate_only.ny[1] = 1;
      const double r = from_bits(run_twice(rate_only, tolmarex::kReaction)[0]);
      // A real multiplication, as the library makes it: folded into a negation, -1 r would flip
      // the sign of a NaN rate, which the product keeps on every target.
      static const volatile double kNu[4] = {-1.0, 1.0, 3.0, 0.0};
      std::vector<std::uint64_t> expected;
      for (std::int64_t i = 0; i < k; ++i) {
        const double nu = i < 4 ? kNu[i] : 0.0;
        expected.push_back(bits_of(nu * r));
      }
      const bool shared = blocks_of(c).shared_start;
      // Sharing its start, the rate block keeps r only beyond the source terms.
      for (std::int64_t j = shared ? k : 0; j < m; ++j) expected.push_back(bits_of(r));
      for (std::size_t j = 0; j < out.size(); ++j) {
        if (out[j] != expected[j]) {
          fail(c, "output slot " + std::to_string(j + 1) + " is " + hex(out[j]) + ", not " +
                      hex(expected[j]) + ": NU r and r for r = " + hex(r));
        }
      }
      break;
    }
    case tolmarex::kConstantBlock:
      for (std::uint64_t v : out) {
        if (v != bits_of(318.8)) fail(c, "a constant slot holds " + hex(v));
      }
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Call c = decode(data, size);
  check_invariants(c, run_twice(c, c.routine));
  return 0;
}
