// SPDX-License-Identifier: MIT
#include "guarded_pages.h"

#include "pages.h"

namespace tolmarex::host {

GuardedPages::GuardedPages(std::size_t slots)
    : slots_(slots), page_(page_size()), first_(static_cast<std::byte*>(reserve_pages(2 * slots))) {
  for (std::size_t slot = 0; slot < slots_; ++slot) open_pages(open_page(slot), 1);
}

GuardedPages::~GuardedPages() {
  release_pages(first_, 2 * slots_);
}

}  // namespace tolmarex::host
