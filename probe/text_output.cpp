// SPDX-License-Identifier: MIT
#include "text_output.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>

namespace tolmarex::probe {

namespace {

// What the buffer gathers before it goes to the file: a thousand rows or so to one fwrite().
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

std::size_t format_number(double value, NumberFormat format, char* out) {
  char* const end = out + kNumberRoom;
  std::to_chars_result result{};
  switch (format.style) {
    case NumberFormat::kShortest:
      result = std::to_chars(out, end, value);
      break;
    case NumberFormat::kFixed:
      result = std::to_chars(out, end, value, std::chars_format::fixed, format.digits);
      break;
    case NumberFormat::kScientific:
      result = std::to_chars(out, end, value, std::chars_format::scientific, format.digits);
      break;
  }
  return static_cast<std::size_t>(result.ptr - out);
}

std::string_view ColumnFormat::operator()(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (!any_ || bits != bits_) {
    length_ = format_number(value, format_, text_);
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

void TextOutput::formatted(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int size = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (size < 0) {
    failed_ = true;  // printf itself could not have written it
  } else {
    std::vector<char> line(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(line.data(), line.size(), format, again);
    text(std::string_view(line.data(), static_cast<std::size_t>(size)));
  }
  va_end(again);
}

bool TextOutput::write() {
  if (!failed_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

}  // namespace tolmarex::probe
