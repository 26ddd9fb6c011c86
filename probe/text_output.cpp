// SPDX-License-Identifier: MIT
#include "text_output.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tolmarex::probe {

namespace {

// What the buffer gathers before it goes to the file: a thousand rows or so to one fwrite().
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

std::string_view ColumnFormat::operator()(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (!any_ || bits != bits_) {
    char* const end = text_ + sizeof text_;
    std::to_chars_result result{};
    switch (format_.style) {
      case NumberFormat::kShortest:
        result = std::to_chars(text_, end, value);
        break;
      case NumberFormat::kFixed:
        result = std::to_chars(text_, end, value, std::chars_format::fixed, format_.digits);
        break;
      case NumberFormat::kScientific:
        result = std::to_chars(text_, end, value, std::chars_format::scientific, format_.digits);
        break;
    }
    length_ = static_cast<std::size_t>(result.ptr - text_);
    bits_ = bits;
    any_ = true;
  }
  return std::string_view(text_, length_);
}

TextOutput::TextOutput(std::FILE* file) : file_(file), buffer_(kPiece) {}

void TextOutput::text_after_writing(std::string_view text) {
  if (!write()) return;
  if (text.size() <= buffer_.size()) {
    std::memcpy(buffer_.data(), text.data(), text.size());
    used_ = text.size();
  } else if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
  }
}

void TextOutput::padded(std::string_view text, std::size_t width) {
  static constexpr std::string_view kSpaces = "                                                ";
  for (std::size_t spaces = width - std::min(width, text.size()); spaces > 0;) {
    const std::size_t some = std::min(spaces, kSpaces.size());
    this->text(kSpaces.substr(0, some));
    spaces -= some;
  }
  this->text(text);
}

bool TextOutput::write() {
  if (!failed_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

}  // namespace tolmarex::probe
