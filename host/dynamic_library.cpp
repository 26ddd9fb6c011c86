// SPDX-License-Identifier: MIT
#include "dynamic_library.h"

#include "library_file.h"
#include "utf8.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <vector>

namespace tolmarex::host {

#if defined(_WIN32)

namespace {

// The system's text for an error code, its inserts (%1 "is not a valid Win32 application") filled
// with the file's name, and the code itself.  Every insert that a message may hold, %1 to %99, has
// the name: none reads past the arguments.
std::string system_message(DWORD code, const std::string& path) {
  const std::wstring name = utf16_of(path);
  DWORD_PTR arguments[99];
  for (DWORD_PTR& argument : arguments) argument = reinterpret_cast<DWORD_PTR>(name.c_str());
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0,
      reinterpret_cast<va_list*>(arguments));
  std::string message = length > 0 ? utf8_of(text, static_cast<int>(length)) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  const std::string number = "Windows error " + std::to_string(code);
  return message.empty() ? number : message + " (" + number + ")";
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path) {
  // A path with a directory in it loads that file only, never one found along the search path.
  const std::string file = path.find_first_of("\\/") == std::string::npos ? ".\\" + path : path;
  // What the file is, before the system maps it: a cut DLL is said to be one.
  error_ = library_file_problem(file);
  if (!error_.empty()) return;
  HMODULE module = LoadLibraryW(utf16_of(file).c_str());
  if (module == nullptr) error_ = system_message(GetLastError(), path);
  handle_ = reinterpret_cast<void*>(module);
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void* DynamicLibrary::ordinal(int number) const {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(number)));
}

bool DynamicLibrary::has_ordinals() {
  return true;
}

std::string program_directory() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::string();
  std::string path = utf8_of(buffer.data(), static_cast<int>(length));
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

#else

DynamicLibrary::DynamicLibrary(const std::string& path) {
  // A name without a slash would send dlopen searching the library path for another file.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // What the file is, before dlopen maps it: a file cut short would map past its end and die of
  // SIGBUS at the first touch, and for a file of another processor dlopen says only that there is
  // no such file.
  error_ = library_file_problem(file);
  if (!error_.empty()) return;
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // dlerror() names the file first; the caller names it once.
    error_ = dlerror();
    const std::string named = file + ": ";
    if (error_.compare(0, named.size(), named) == 0) error_.erase(0, named.size());
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
  return dlsym(handle_, name);
}

// ELF has no ordinals; the member is there for the Windows loader's sake.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void* DynamicLibrary::ordinal(int /*number*/) const {
  return nullptr;
}

bool DynamicLibrary::has_ordinals() {
  return false;
}

std::string program_directory() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::string();
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1);
}

#endif

}  // namespace tolmarex::host
