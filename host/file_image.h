// SPDX-License-Identifier: MIT
// A whole file read into memory once, and bounds-checked reads of its little-endian numbers and
// null-terminated texts: how the host frame reads library files without trusting them.
#ifndef TOLMAREX_HOST_FILE_IMAGE_H
#define TOLMAREX_HOST_FILE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolmarex::host {

class Image {
 public:
  // The file at `path` (UTF-8); ok() is false if it cannot be read or is larger than 1 GiB, which
  // no library of this kind comes near.
  explicit Image(const std::string& path);

  bool ok() const { return ok_; }
  std::uint64_t size() const { return bytes_.size(); }

  // The little-endian unsigned integer of `count` bytes at `at`, or nothing past the end.
  std::optional<std::uint64_t> number(std::uint64_t at, int count) const;

  // The null-terminated text at `at`, or nothing if it runs past the end.
  std::optional<std::string> text(std::uint64_t at) const;

  // The `length` bytes at `at` as they are, or nothing past the end.
  std::optional<std::string> bytes(std::uint64_t at, std::uint64_t length) const;

  bool starts_with(const char* magic, std::size_t length) const;

 private:
  std::vector<unsigned char> bytes_;
  bool ok_ = false;
};

}  // namespace tolmarex::host

#endif
