// SPDX-License-Identifier: MIT
// tolmarex.dll loaded and unloaded as a host does, again and again.  Loading does no work of the
// library's own and allocates nothing, so every heap of the process holds the same after
// FreeLibrary as before LoadLibrary, after one cycle and after ten thousand.  Threads that a host
// starts after the load get the serial bits: the concurrency test starts all of its threads then.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include <windows.h>

#include <cstdio>
#include <string>

namespace tolmarex::test {
namespace {

// Bytes allocated in all heaps of the process, the C runtime's among them.
std::size_t heap_bytes_in_use() {
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  std::size_t total = 0;
  for (DWORD k = 0; k < count && k < 256; ++k) {
    if (!HeapLock(heaps[k])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[k], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heaps[k]);
  }
  return total;
}

std::wstring library_path() {
  const std::string path = TOLMAREX_LIBRARY_PATH;
  std::wstring wide(path.size() + 1, L'\0');
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return wide;
}

TEST(DllLoading, LeavesEveryHeapAsItFoundIt) {
  const std::wstring path = library_path();
  if (GetModuleHandleW(path.c_str()) != nullptr) {
    GTEST_SKIP() << "another test of this process has loaded the library: run this one alone";
  }
  constexpr int kCycles = 10000;
  const std::size_t before = heap_bytes_in_use();
  HMODULE module = LoadLibraryW(path.c_str());
  const bool loaded = module != nullptr;
  const bool freed = loaded && FreeLibrary(module);
  const std::size_t after_one = heap_bytes_in_use();
  bool all_loaded = true;
  for (int cycle = 1; cycle < kCycles; ++cycle) {
    module = LoadLibraryW(path.c_str());
    all_loaded = all_loaded && module != nullptr && FreeLibrary(module);
  }
  const std::size_t after_all = heap_bytes_in_use();
  ASSERT_TRUE(loaded && freed && all_loaded) << "LoadLibraryW or FreeLibrary failed";
  EXPECT_EQ(after_one, before) << "bytes in use after one load and unload";
  EXPECT_EQ(after_all, before) << "bytes in use after " << kCycles << " loads and unloads";
  std::printf("dll loading: %zu bytes in use before, %zu after one load and unload, %zu after %d\n",
              before, after_one, after_all, kCycles);
}

}  // namespace
}  // namespace tolmarex::test

#endif
