// SPDX-License-Identifier: MIT
// Memory in which every block ends flush against a page with no access.
#ifndef TOLMAREX_HOST_GUARDED_PAGES_H
#define TOLMAREX_HOST_GUARDED_PAGES_H

#include <cstddef>

namespace tolmarex::host {

// `slots` pairs of pages: a readable and writable page, then a page with no access.  Whatever is
// placed at the very end of a slot's open page is followed directly by a fault.
class GuardedPages {
 public:
  explicit GuardedPages(std::size_t slots);
  ~GuardedPages();
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  std::byte* begin() const { return first_; }
  std::size_t slots() const { return slots_; }
  std::size_t open_bytes() const { return page_; }

  std::byte* open_page(std::size_t slot) const { return first_ + 2 * slot * page_; }
  std::byte* closed_page(std::size_t slot) const { return open_page(slot) + page_; }

  // Room for `count` objects of T ending exactly where the slot's open page ends.
  template <typename T>
  T* flush(std::size_t slot, std::size_t count) const {
    return reinterpret_cast<T*>(closed_page(slot)) - count;
  }

 private:
  std::size_t slots_;
  std::size_t page_;
  std::byte* first_;
};

}  // namespace tolmarex::host

#endif
