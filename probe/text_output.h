// SPDX-License-Identifier: MIT
// The probe's table and CSV: numbers formatted with std::to_chars into one buffer that goes to
// the file in large pieces.  A printf call per number cost the probe more than the routines did.
#ifndef TOLMAREX_PROBE_TEXT_OUTPUT_H
#define TOLMAREX_PROBE_TEXT_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace tolmarex::probe {

// How a number is written: in its shortest form that reads back to the same binary64 bits, or
// with `digits` digits after the point as printf's %.<digits>f or %.<digits>e writes it.
struct NumberFormat {
  enum Style { kShortest, kFixed, kScientific } style;
  int digits;
};

// Formats the numbers of one column.  A number with the bits of the one before it takes that
// one's text again: down the rows the molar mass, which does not depend on the temperature, is
// formatted once.
class ColumnFormat {
 public:
  explicit ColumnFormat(NumberFormat format = {NumberFormat::kShortest, 0}) : format_(format) {}
  // The text of `value`, valid until the next call.  The digits are the exact decimal value
  // rounded to nearest, ties to even, as the C libraries' printf writes them; infinity and NaN
  // are "inf", "-inf", "nan" and "-nan" in every format.
  std::string_view operator()(double value);

 private:
  NumberFormat format_;
  bool any_ = false;
  std::uint64_t bits_ = 0;
  std::size_t length_ = 0;
  // Room for any binary64 number in any format the probe uses: %.2f of the most negative
  // finite one takes 313 characters.
  char text_[400] = {};
};

// Text for one file, gathered and written in pieces of a fixed size.  Every write is checked:
// after one fails, nothing more is written and failed() says so.
class TextOutput {
 public:
  explicit TextOutput(std::FILE* file);
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  // Whatever is still gathered is lost: write() hands it to the file.
  ~TextOutput() = default;

  void text(std::string_view text) {
    if (text.size() <= buffer_.size() - used_) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      text_after_writing(text);
    }
  }
  // `text` right-aligned in a field of `width` characters, as printf's %*s pads it.
  void padded(std::string_view text, std::size_t width);

  // Hands everything gathered to the file; false if this or any earlier write failed.
  bool write();
  bool failed() const { return failed_; }

 private:
  // `text`, which does not fit in the buffer's room, after what is gathered.
  void text_after_writing(std::string_view text);

  std::FILE* file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace tolmarex::probe

#endif
