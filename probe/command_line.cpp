// SPDX-License-Identifier: MIT
#include "command_line.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace tolmarex::probe {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#if defined(_WIN32)
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
      const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      std::string argument(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
      WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
      argument.pop_back();  // the terminating null
      arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    return arguments;
  }
  // The C runtime split the line otherwise: its own arguments, as they came.
  if (wide != nullptr) LocalFree(wide);
#endif
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tolmarex::probe
