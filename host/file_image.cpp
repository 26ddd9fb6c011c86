// SPDX-License-Identifier: MIT
#include "file_image.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include "utf8.h"
#endif

namespace tolmarex::host {

namespace {
constexpr std::size_t kLargest = std::size_t{1} << 30;
}  // namespace

Image::Image(const std::string& path) {
#if defined(_WIN32)
  std::FILE* file = _wfopen(utf16_of(path).c_str(), L"rb");
#else
  std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
  if (file == nullptr) return;
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes_.insert(bytes_.end(), buffer, buffer + n);
    if (bytes_.size() > kLargest) break;
  }
  ok_ = std::ferror(file) == 0 && bytes_.size() <= kLargest;
  std::fclose(file);
}

std::optional<std::uint64_t> Image::number(std::uint64_t at, int count) const {
  if (at > bytes_.size() || static_cast<std::uint64_t>(count) > bytes_.size() - at) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (int k = count - 1; k >= 0; --k) value = (value << 8) | bytes_[at + k];
  return value;
}

std::optional<std::string> Image::text(std::uint64_t at) const {
  if (at >= bytes_.size()) return std::nullopt;
  const void* end = std::memchr(bytes_.data() + at, '\0', bytes_.size() - at);
  if (end == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes_.data() + at),
                     static_cast<const unsigned char*>(end) - (bytes_.data() + at));
}

std::optional<std::string> Image::bytes(std::uint64_t at, std::uint64_t length) const {
  if (at > bytes_.size() || length > bytes_.size() - at) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes_.data() + at), length);
}

bool Image::starts_with(const char* magic, std::size_t length) const {
  return bytes_.size() >= length && std::memcmp(bytes_.data(), magic, length) == 0;
}

}  // namespace tolmarex::host
