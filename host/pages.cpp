// SPDX-License-Identifier: MIT
#include "pages.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tolmarex::host {

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s failed\n", what);
  std::abort();
}

}  // namespace

#if defined(_WIN32)

std::size_t page_size() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void* reserve_pages(std::size_t count) {
  void* first = VirtualAlloc(nullptr, count * page_size(), MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  if (first == nullptr) fail("VirtualAlloc");
  return first;
}

void release_pages(void* first, std::size_t /*count*/) {
  VirtualFree(first, 0, MEM_RELEASE);
}

void open_pages(void* first, std::size_t count) {
  DWORD previous;
  if (!VirtualProtect(first, count * page_size(), PAGE_READWRITE, &previous)) {
    fail("VirtualProtect");
  }
}

#else

std::size_t page_size() {
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void* reserve_pages(std::size_t count) {
  void* first = mmap(nullptr, count * page_size(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (first == MAP_FAILED) fail("mmap");
  return first;
}

void release_pages(void* first, std::size_t count) {
  munmap(first, count * page_size());
}

void open_pages(void* first, std::size_t count) {
  if (mprotect(first, count * page_size(), PROT_READ | PROT_WRITE) != 0) fail("mprotect");
}

#endif

}  // namespace tolmarex::host
