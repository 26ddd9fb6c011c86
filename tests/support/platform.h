// Pages that cannot be touched, the one thing of the operating system the tests need beyond
// loading the library (tools/dynamic_library.h).
#ifndef TOLMAREX_TESTS_SUPPORT_PLATFORM_H
#define TOLMAREX_TESTS_SUPPORT_PLATFORM_H

#include <cstddef>

namespace tolmarex::test {

std::size_t page_size();

// `count` pages with no access at all.
void* reserve_pages(std::size_t count);
void release_pages(void* first, std::size_t count);

// Makes `count` pages from `first` on readable and writable.
void open_pages(void* first, std::size_t count);

}  // namespace tolmarex::test

#endif
