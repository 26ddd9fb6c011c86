// SPDX-License-Identifier: MIT
// Loading a dynamic library by file name and looking routines up in it, as a simulation host does:
// dlopen and dlsym, or LoadLibraryW and GetProcAddress.
#ifndef TOLMAREX_HOST_DYNAMIC_LIBRARY_H
#define TOLMAREX_HOST_DYNAMIC_LIBRARY_H

#include <string>

namespace tolmarex::host {

// A library loaded from `path` (UTF-8), unloaded on destruction; a file that the system cannot
// load whole is not handed to it.
class DynamicLibrary {
 public:
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // Why loading failed: what the file is, read from it before anything maps it (a library cut
  // short, or for another processor or system), else the system's text.  That text leaves the
  // file's name to the caller, but for where a Windows message has a place for it.
  const std::string& error() const { return error_; }

  // The exported routine of that name, or null.
  void* symbol(const char* name) const;

  // The routine exported at that ordinal, or null; only Windows libraries have ordinals.
  void* ordinal(int number) const;
  static bool has_ordinals();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// The directory of the running program, with a trailing separator, or "" if unknown.
std::string program_directory();

}  // namespace tolmarex::host

#endif
