// SPDX-License-Identifier: MIT
// Pages that cannot be touched: what a host frame needs of the operating system beyond loading
// the library.
#ifndef TOLMAREX_HOST_PAGES_H
#define TOLMAREX_HOST_PAGES_H

#include <cstddef>

namespace tolmarex::host {

std::size_t page_size();

// `count` pages with no access at all.
void* reserve_pages(std::size_t count);
void release_pages(void* first, std::size_t count);

// Makes `count` pages from `first` on readable and writable.
void open_pages(void* first, std::size_t count);

}  // namespace tolmarex::host

#endif
