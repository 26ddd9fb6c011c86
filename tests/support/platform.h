// The little of the operating system that the tests need: loading the library the way a host
// does, looking routines up, and pages that cannot be touched.
#ifndef TOLMAREX_TESTS_SUPPORT_PLATFORM_H
#define TOLMAREX_TESTS_SUPPORT_PLATFORM_H

#include <cstddef>
#include <string>

namespace tolmarex::test {

// A dynamic library loaded by file name, unloaded on destruction.
class Library {
 public:
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // The exported routine of that name, or null.
  void* symbol(const char* name) const;

  // The routine exported at that ordinal, or null; only Windows has ordinals.
  void* ordinal(int number) const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// Whether the library's exports have ordinals on this platform.
bool has_ordinals();

std::size_t page_size();

// `count` pages with no access at all.
void* reserve_pages(std::size_t count);
void release_pages(void* first, std::size_t count);

// Makes `count` pages from `first` on readable and writable.
void open_pages(void* first, std::size_t count);

}  // namespace tolmarex::test

#endif
