#include "platform.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tolmarex::test {

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s failed\n", what);
  std::abort();
}

}  // namespace

#if defined(_WIN32)

Library::Library(const std::string& path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(length > 0 ? length : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
  HMODULE module = LoadLibraryW(wide.c_str());
  if (module == nullptr) {
    error_ = "LoadLibraryW failed with error " + std::to_string(GetLastError());
  }
  handle_ = reinterpret_cast<void*>(module);
}

Library::~Library() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* Library::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void* Library::ordinal(int number) const {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(number)));
}

bool has_ordinals() {
  return true;
}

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

Library::Library(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) error_ = dlerror();
}

Library::~Library() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* Library::symbol(const char* name) const {
  return dlsym(handle_, name);
}

void* Library::ordinal(int /*number*/) const {
  return nullptr;
}

bool has_ordinals() {
  return false;
}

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

}  // namespace tolmarex::test
